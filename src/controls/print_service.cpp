// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/print_service.h"

#include <gtkmm/printoperation.h>
#include <gtkmm/window.h>
#include <pangomm/layout.h>

#include <string_view>
#include <vector>

namespace veloxa {

namespace {

constexpr const char* kPrintFont = "Monospace 10";

// One sentence, with the print system's own reason in it.
std::string PrintFailure(std::string reason) {
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  if (reason.empty()) return "The text could not be printed.";
  return "The text could not be printed: " + reason + ".";
}

// Splits the text into its lines, laid out one at a time, so that a long
// text never needs one layout of its whole length; remembers where each
// page starts.
class TextPages {
 public:
  explicit TextPages(const std::string& text) {
    std::string_view rest = text;
    while (true) {
      const std::size_t end = rest.find_first_of("\r\n");
      lines_.push_back(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      const std::size_t next = rest.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
      rest.remove_prefix(next);
    }
  }

  void Begin(const Glib::RefPtr<Gtk::PrintContext>& context) {
    const double page_height = context->get_height();
    starts_.assign(1, Place{0, 0});
    double y = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
      auto layout = Layout(context, line);
      int row = 0;
      auto rows = layout->get_iter();
      do {
        const double height = RowHeight(rows);
        if (y > 0 && y + height > page_height) {
          starts_.push_back(Place{line, row});
          y = 0;
        }
        y += height;
        ++row;
      } while (rows.next_line());
    }
  }

  int Pages() const { return static_cast<int>(starts_.size()); }

  void Draw(const Glib::RefPtr<Gtk::PrintContext>& context, int page) {
    const Cairo::RefPtr<Cairo::Context> cr = context->get_cairo_context();
    cr->set_source_rgb(0, 0, 0);
    const Place start = starts_.at(static_cast<std::size_t>(page));
    const Place end = static_cast<std::size_t>(page) + 1 < starts_.size() ? starts_[static_cast<std::size_t>(page) + 1]
                                                                          : Place{lines_.size(), 0};
    double y = 0;
    for (std::size_t line = start.line; line < lines_.size() && line <= end.line; ++line) {
      auto layout = Layout(context, line);
      int row = 0;
      auto rows = layout->get_iter();
      do {
        const bool before = line == start.line && row < start.row;
        const bool after = line == end.line && row >= end.row;
        if (!before && !after) {
          Pango::Rectangle ink, logical;
          rows.get_line_extents(ink, logical);
          const double baseline = static_cast<double>(rows.get_baseline() - logical.get_y()) / PANGO_SCALE;
          cr->move_to(0, y + baseline);
          rows.get_line()->show_in_cairo_context(cr);
          y += RowHeight(rows);
        }
        ++row;
      } while (rows.next_line());
    }
  }

 private:
  struct Place {
    std::size_t line;
    int row;
  };

  Glib::RefPtr<Pango::Layout> Layout(const Glib::RefPtr<Gtk::PrintContext>& context, std::size_t line) const {
    // gtkmm's create_pango_layout() takes a reference of its own on top of
    // the one GTK hands the caller, so the layouts it returns are never
    // freed; the wrapper made here owns GTK's reference alone.
    Glib::RefPtr<Pango::Layout> layout = Glib::wrap(gtk_print_context_create_pango_layout(context->gobj()));
    layout->set_font_description(Pango::FontDescription(kPrintFont));
    layout->set_width(static_cast<int>(context->get_width() * PANGO_SCALE));
    layout->set_wrap(Pango::WRAP_WORD_CHAR);
    const std::string_view text = lines_[line];
    layout->set_text(Glib::ustring(text.data(), text.size()));
    return layout;
  }

  static double RowHeight(Pango::LayoutIter& rows) {
    Pango::Rectangle ink, logical;
    rows.get_line_extents(ink, logical);
    return static_cast<double>(logical.get_height()) / PANGO_SCALE;
  }

  std::vector<std::string_view> lines_;
  std::vector<Place> starts_;
};

// The print operation's signals, handed on to the pages.
class PrintJob {
 public:
  explicit PrintJob(const std::string& text) : pages_(text) {}

  void BeginPrint(const Glib::RefPtr<Gtk::PrintContext>& context) {
    pages_.Begin(context);
    operation->set_n_pages(pages_.Pages());
  }
  void DrawPage(const Glib::RefPtr<Gtk::PrintContext>& context, int page) { pages_.Draw(context, page); }

  Glib::RefPtr<Gtk::PrintOperation> operation = Gtk::PrintOperation::create();

 private:
  TextPages pages_;
};

}  // namespace

Status GtkPrintService::PrintText(const std::string& job_name, const std::string& text, Gtk::Window* parent) {
  PrintJob job(text);
  job.operation->set_job_name(job_name);
  if (last_settings_) job.operation->set_print_settings(last_settings_);
  job.operation->signal_begin_print().connect(sigc::mem_fun(job, &PrintJob::BeginPrint));
  job.operation->signal_draw_page().connect(sigc::mem_fun(job, &PrintJob::DrawPage));
  try {
    const Gtk::PrintOperationResult result = parent
                                                 ? job.operation->run(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG, *parent)
                                                 : job.operation->run(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG);
    if (result == Gtk::PRINT_OPERATION_RESULT_APPLY) last_settings_ = job.operation->get_print_settings();
  } catch (const Glib::Error& error) {
    if (parent) parent->present();
    return Status::Error(PrintFailure(error.what()));
  }
  // The keyboard goes back to the window that printed, whichever window
  // the window manager would choose.
  if (parent) parent->present();
  return Status::Ok();
}

}  // namespace veloxa
