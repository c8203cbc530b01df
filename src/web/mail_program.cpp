// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/mail_program.h"

#include "core/display_text.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace veloxa {
namespace {

// An address may carry a subject and a whole mail after "?".
constexpr std::size_t kRecipientLimit = 200;

std::string Recipient(std::string_view address) {
  address.remove_prefix(std::min(address.size(), std::string_view("mailto:").size()));
  address = address.substr(0, address.find('?'));
  return address.empty() ? "the address" : BoundedForDisplay(address, kRecipientLimit);
}

std::string WhyNot(const std::string& address, const GError& error) {
  GAppInfo* program = g_app_info_get_default_for_uri_scheme("mailto");
  if (!program) {
    return "No mail program is set up on this computer, so no mail to " + Recipient(address) +
           " could be written.\n\nInstall a mail program, or choose one for e-mail links in the desktop's "
           "settings, and try again.";
  }
  std::string why = std::string("The mail program ") + g_app_info_get_display_name(program) +
                    " could not be started to write to " + Recipient(address) + ".\n\n" + error.message;
  g_object_unref(program);
  return why;
}

}  // namespace

Status OpenMailProgram(GdkDisplay* display, const std::string& address) {
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(display);
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(address.c_str(), G_APP_LAUNCH_CONTEXT(launch), &error);
  g_object_unref(launch);
  if (opened) return Status::Ok();
  Status failed = Status::Error(WhyNot(address, *error));
  g_error_free(error);
  return failed;
}

}  // namespace veloxa
