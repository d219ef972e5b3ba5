#pragma once
#include "app/splashwindow.h"
#include "common/patientfile.h"
#include "widgets/tabpage.h"

#include <QString>

#include <optional>
#include <span>

namespace vel {

// One page of the main window, as everything that names a page names it: its
// tab on the page control, its item in the Modules menu, the launcher's
// button that opens it, and the name its recovery copy is kept under.
struct PageSpec {
    Page page;
    const char* tabName;     // the page's objectName
    const char* caption;     // its tab's caption
    const char* moduleName;  // its Modules menu item's objectName
    const char* moduleText;  // that item's text, its mnemonic marked; no item has a shortcut
    SplashWindow::Choice choice;
    const char* recoveryKey;  // null for a page that keeps no copy
    std::optional<FileKind> files;  // the kind of patient file the page opens
};

// Every page once, in the order of the page control and of the Modules menu.
std::span<const PageSpec> pageSpecs();
const PageSpec& pageSpec(Page p);
QString captionOf(Page p);
// The page a launcher button opens: ABSTRACT opens the References page on its
// other view.
Page pageChosen(SplashWindow::Choice choice);
// The page that opens a patient file of this kind.
Page pageOpening(FileKind kind);

}  // namespace vel
