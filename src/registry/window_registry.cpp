// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry/window_registry.h"

#include <glibmm/main.h>

#include <algorithm>

namespace veloxa {

namespace {
// A window's controls are members, destroyed before the window itself: the
// window must not still point at one of them as its focus or default.
void Destroy(std::unique_ptr<Form>& window) {
  if (!window) return;
  window->unset_focus();
  window->unset_default();
  window.reset();
}
}  // namespace

// The last window made goes first, the main window last: a side window
// may still point into the windows made before it, never into later ones.
WindowRegistry::~WindowRegistry() {
  reaper_.disconnect();
  for (auto& window : dying_) Destroy(window);
  for (auto key = made_.rbegin(); key != made_.rend(); ++key) Destroy(slots_[*key].instance);
}

Form* WindowRegistry::Instance(WindowKey key) const {
  auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : it->second.instance.get();
}

Form* WindowRegistry::Load(WindowKey key) {
  auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.make) return nullptr;
  Slot& slot = it->second;
  if (!slot.instance) {
    slot.instance = slot.make();
    made_.push_back(key);
    slot.instance->signal_delete_event().connect([this, key](GdkEventAny*) { return CloseBox(key); });
    slot.instance->Form_Load();
  }
  return slot.instance.get();
}

Form* WindowRegistry::Show(WindowKey key) {
  Form* window = Load(key);
  if (window && !window->get_visible()) window->show();
  return window;
}

void WindowRegistry::Unload(WindowKey key) {
  auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.instance) return;
  it->second.instance->hide();
  dying_.push_back(std::move(it->second.instance));
  made_.erase(std::find(made_.begin(), made_.end(), key));
  if (!reaper_.connected()) {
    reaper_ = Glib::signal_idle().connect([this] {
      for (auto& window : dying_) Destroy(window);
      dying_.clear();
      return false;
    });
  }
}

bool WindowRegistry::CloseBox(WindowKey key) {
  auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.instance) return true;
  it->second.instance->Form_Unload();
  if (!ended_) Unload(key);
  return true;
}

void WindowRegistry::EndProgram() {
  ended_ = true;
  if (quit_) quit_();
}

}  // namespace veloxa
