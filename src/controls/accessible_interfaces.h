// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replaces a function of an interface that GTK's accessibles implement.
// A subclass that inherits the function holds its own copy of the interface
// table, taken from its parent's when the subclass is first used: the
// subclasses in use already are changed here, later ones copy the change.
#include <glib-object.h>

namespace veloxa {

// Where `type` or one of its subclasses has `from` in the slot `member` of
// its functions for `interface`, puts `to` there instead. Returns what `type`
// itself held, or nullptr when it does not implement the interface.
template <class Table, class Function>
Function ReplaceInterfaceFunction(GType type, GType interface, Function Table::*member, Function to,
                                  Function from = nullptr) {
  auto* klass = g_type_class_ref(type);
  auto* table = static_cast<Table*>(g_type_interface_peek(klass, interface));
  Function held = table != nullptr ? table->*member : nullptr;
  if (from == nullptr) from = held;
  if (table != nullptr && from != nullptr && table->*member == from) table->*member = to;
  guint count = 0;
  GType* children = g_type_children(type, &count);
  for (guint i = 0; i < count; ++i) ReplaceInterfaceFunction(children[i], interface, member, to, from);
  g_free(children);
  g_type_class_unref(klass);
  return held;
}

}  // namespace veloxa
