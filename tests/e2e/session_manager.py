# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop's session manager on the test's own bus: it
takes the session manager's name, registers the programs that ask, and
ends the session as a logout does, asking each client first."""
import threading

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.gnome.SessionManager"
PATH = "/org/gnome/SessionManager"
INTERFACES = Gio.DBusNodeInfo.new_for_xml(f"""<node>
  <interface name="{NAME}">
    <method name="RegisterClient"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="o" direction="out"/></method>
    <method name="UnregisterClient"><arg type="o" direction="in"/></method>
  </interface>
  <interface name="{NAME}.ClientPrivate">
    <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
    <signal name="QueryEndSession"><arg type="u"/></signal>
    <signal name="EndSession"><arg type="u"/></signal>
  </interface>
</node>""").interfaces


class SessionManager:
    def __init__(self):
        self.registered = []  # the programs' ids, in the order they came
        self.responses = {}  # each program's answer to the last question
        self.context = GLib.MainContext.new()
        self.loop = GLib.MainLoop.new(self.context, False)
        self.owned = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()
        if not self.owned.wait(30):
            raise AssertionError("the stand-in session manager did not get its name")

    def _serve(self):
        self.context.push_thread_default()
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.bus.register_object(PATH, INTERFACES[0], self._call, None, None)
        Gio.bus_own_name_on_connection(self.bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                       lambda *_: self.owned.set(), None)
        self.loop.run()

    def _call(self, bus, sender, path, interface, method, parameters, invocation):
        if method == "RegisterClient":
            self.registered.append(parameters.unpack()[0])
            client = self._client_path(len(self.registered) - 1)
            self.bus.register_object(client, INTERFACES[1], self._call, None, None)
            invocation.return_value(GLib.Variant("(o)", (client,)))
        else:
            if method == "EndSessionResponse":
                self.responses[self.registered[int(path.rsplit("Client", 1)[1])]] = parameters.unpack()[0]
            invocation.return_value(None)

    @staticmethod
    def _client_path(index):
        return f"{PATH}/Client{index}"

    def _emit(self, signal_name):
        def emit():
            for index in range(len(self.registered)):
                self.bus.emit_signal(None, self._client_path(index), NAME + ".ClientPrivate", signal_name,
                                     GLib.Variant("(u)", (0,)))
        self.context.invoke_full(GLib.PRIORITY_DEFAULT, emit)

    def query_end_session(self):
        """Asks the clients whether the session may end, as a logout does first."""
        self._emit("QueryEndSession")

    def end_session(self):
        self._emit("EndSession")

    def close(self):
        self.context.invoke_full(GLib.PRIORITY_DEFAULT, self.loop.quit)
