// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the web engine keeps of the sites visited, as the trail cleaner
// needs it: the engine forgets all it keeps of them on request, and opens
// its cookie file afresh once that file has been deleted under it (until
// then it goes on writing to the deleted file). WebKitBrowsingData is the
// real one, on the program's one web context.
#include <sigc++/functors/slot.h>

namespace veloxa {

class BrowsingData {
 public:
  virtual ~BrowsingData() = default;
  // Asks the engine to drop everything it keeps of the sites visited: its
  // cookies, its disk and memory caches, and every site's own data (local
  // and session storage, databases, service workers, offline caches, HSTS
  // and the rest), and returns at once. `done` runs from the main loop when
  // the engine has finished, whether or not it managed to; a slot bound to
  // an object that no longer exists by then is not called.
  virtual void ClearWebsiteData(sigc::slot<void()> done) = 0;
  // Makes the engine open its cookie file again, made afresh for the user
  // alone when missing, so that cookies set from now on are kept on disk.
  virtual void ReopenCookieStorage() = 0;
};

class WebKitBrowsingData : public BrowsingData {
 public:
  void ClearWebsiteData(sigc::slot<void()> done) override;
  void ReopenCookieStorage() override;
};

}  // namespace veloxa
