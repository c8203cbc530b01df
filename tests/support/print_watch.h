// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the user at the two places the engine can ask about
// printing: its own print dialog, or the desktop print portal when it
// believes it runs in a sandbox (a file /.flatpak-info is enough for that).
// A test that prints uses both and checks that only one of them was asked.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <set>
#include <string>

namespace veloxa::test_support {

// Counts the print dialogs that open and answers each one: the first goes
// to the file printer, writing a PDF to `output` (with no output, to the
// file the dialog proposes); any later one is cancelled, so a second dialog
// is counted rather than left waiting.
class PrintDialogWatcher {
 public:
  explicit PrintDialogWatcher(const std::filesystem::path& output = {});
  ~PrintDialogWatcher();
  PrintDialogWatcher(const PrintDialogWatcher&) = delete;
  PrintDialogWatcher& operator=(const PrintDialogWatcher&) = delete;

  int opened() const { return static_cast<int>(seen_.size()); }

 private:
  static gboolean Look(gpointer self);
  void Answer();
  void ChooseFilePrinter(GtkWidget* dialog);

  std::string uri_;
  guint source_ = 0;
  GtkWidget* first_ = nullptr;
  std::set<GtkWidget*> seen_;
  std::set<GtkWidget*> answered_;
};

// The desktop's print portal on the session bus. It counts the dialogs the
// engine asks it to show, accepts each, and writes the document it is then
// handed to `output`.
class FakePrintPortal {
 public:
  explicit FakePrintPortal(const std::filesystem::path& output);
  ~FakePrintPortal();
  FakePrintPortal(const FakePrintPortal&) = delete;
  FakePrintPortal& operator=(const FakePrintPortal&) = delete;

  // False when the portal's name could not be taken on the session bus:
  // another process holds it (the test's bus, from tests/isolated.sh,
  // activates no portal of the machine's).
  bool ready() const { return owned_; }
  int prompts() const { return prompts_; }

 private:
  static void Call(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
                   const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
  void Prepare(GDBusConnection* bus, const gchar* sender, GVariant* parameters, GDBusMethodInvocation* invocation);
  void Print(GVariant* parameters, GDBusMethodInvocation* invocation);

  std::filesystem::path output_;
  GDBusConnection* bus_ = nullptr;
  guint object_ = 0;
  guint owner_ = 0;
  bool owned_ = false;
  bool refused_ = false;
  int prompts_ = 0;
};

}  // namespace veloxa::test_support
