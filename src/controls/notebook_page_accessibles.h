// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GTK's accessible of a notebook's page takes its states from the page's
// tab. When the page leaves the notebook (its window closed with the close
// box, a print dialog answered) the accessible says it is defunct, and the
// screen reader's bridge reads its states once more, after the notebook has
// let go of the page: GTK then looks for the tab of a page it no longer
// holds, a critical for each page, fatal under G_DEBUG=fatal-criticals.
// After this call a page that has left its notebook is defunct, without
// the tab's states; a page in its notebook has its states from GTK as
// before.
namespace veloxa {

// Call once, after the toolkit is initialised and before an assistive tool
// reads the windows.
void MendNotebookPageAccessibles();

}  // namespace veloxa
