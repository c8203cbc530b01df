#include "app/window_registry.h"

#include <glibmm/main.h>

namespace veloxa {

WindowRegistry::~WindowRegistry() { reaper_.disconnect(); }

VbWindow* WindowRegistry::load(std::type_index type) {
  auto it = slots_.find(type);
  if (it == slots_.end() || !it->second.make) return nullptr;
  Slot& slot = it->second;
  if (!slot.instance) {
    slot.instance = slot.make();
    slot.instance->signal_delete_event().connect(
        [this, type](GdkEventAny*) { return close_box(type); });
    slot.instance->Form_Load();
  }
  return slot.instance.get();
}

VbWindow* WindowRegistry::show(std::type_index type) {
  VbWindow* window = load(type);
  if (window && !window->get_visible()) window->show();
  return window;
}

void WindowRegistry::unload(std::type_index type) {
  auto it = slots_.find(type);
  if (it == slots_.end() || !it->second.instance) return;
  it->second.instance->hide();
  dying_.push_back(std::move(it->second.instance));
  if (!reaper_.connected()) {
    reaper_ = Glib::signal_idle().connect([this] {
      dying_.clear();
      return false;
    });
  }
}

bool WindowRegistry::close_box(std::type_index type) {
  auto it = slots_.find(type);
  if (it == slots_.end() || !it->second.instance) return true;
  it->second.instance->Form_Unload();
  if (!ended_) unload(type);
  return true;
}

void WindowRegistry::end_program() {
  ended_ = true;
  if (quit_) quit_();
}

}  // namespace veloxa
