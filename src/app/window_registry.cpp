#include "app/window_registry.h"

#include <glibmm/main.h>

namespace veloxa {

namespace {
// A window's controls are members, destroyed before the window itself: the
// window must not still point at one of them as its focus or default.
void Destroy(std::unique_ptr<VbWindow>& window) {
  if (!window) return;
  window->unset_focus();
  window->unset_default();
  window.reset();
}
}  // namespace

WindowRegistry::~WindowRegistry() {
  reaper_.disconnect();
  for (auto& window : dying_) Destroy(window);
  for (auto& [name, slot] : slots_) Destroy(slot.instance);
}

VbWindow* WindowRegistry::instance(std::string_view name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? nullptr : it->second.instance.get();
}

VbWindow* WindowRegistry::load(std::string_view name) {
  auto it = slots_.find(name);
  if (it == slots_.end() || !it->second.make) return nullptr;
  Slot& slot = it->second;
  if (!slot.instance) {
    slot.instance = slot.make();
    slot.instance->signal_delete_event().connect(
        [this, key = it->first](GdkEventAny*) { return close_box(key); });
    slot.instance->Form_Load();
  }
  return slot.instance.get();
}

VbWindow* WindowRegistry::show(std::string_view name) {
  VbWindow* window = load(name);
  if (window && !window->get_visible()) window->show();
  return window;
}

void WindowRegistry::unload(std::string_view name) {
  auto it = slots_.find(name);
  if (it == slots_.end() || !it->second.instance) return;
  it->second.instance->hide();
  dying_.push_back(std::move(it->second.instance));
  if (!reaper_.connected()) {
    reaper_ = Glib::signal_idle().connect([this] {
      for (auto& window : dying_) Destroy(window);
      dying_.clear();
      return false;
    });
  }
}

bool WindowRegistry::close_box(const std::string& name) {
  auto it = slots_.find(name);
  if (it == slots_.end() || !it->second.instance) return true;
  it->second.instance->Form_Unload();
  if (!ended_) unload(name);
  return true;
}

void WindowRegistry::end_program() {
  ended_ = true;
  if (quit_) quit_();
}

}  // namespace veloxa
