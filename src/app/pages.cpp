/*
 * One constant table describes every page, and the lookups read it. Two compile-time checks guard
 * the table: it must be indexed by `Page`, and each `FileKind` in `kFileKinds` must map to exactly
 * one page. `pageSpec` therefore indexes the table directly. `pageChosen` and `pageOpening` scan
 * it and fall back to a fixed page when no row matches.
 */
#include "app/pages.h"

namespace vel {

namespace {

using Choice = SplashWindow::Choice;

constexpr PageSpec kPages[] = {
    {Page::References, "TabSheet3", "References", "moduleReferences", "&References", Choice::References, nullptr, std::nullopt},
    {Page::Tweed, "TabSheet1", "Tweed Analysis", "moduleTweed", "&Tweed Analysis", Choice::Tweed, "tweed", FileKind::Tweed},
    {Page::Bolton, "TabSheet2", "Bolton Analysis", "moduleBolton", "&Bolton Analysis", Choice::Bolton, "bolton", FileKind::Bolton},
    {Page::Steiner, "TabSheet6", "Steiner Analysis", "moduleSteiner", "&Steiner Analysis", Choice::Steiner,
     "steiner", std::nullopt},
    {Page::Outline, "TabSheet5", "Treatment Outline", "moduleOutline", "Treatment &Outline", Choice::Outline,
     "outline", FileKind::Outline},
    {Page::History, "TabSheet4", "Treatment History", "moduleHistory", "Tr&eatment History", Choice::History,
     "history", FileKind::History},
};

// pageSpec indexes the table by the page.
constexpr bool inPageOrder()
{
    // With six rows, the row count matches only when `History` has the value 5. The loop then
    // requires row i to hold the page whose value is i.
    if (std::size(kPages) != static_cast<std::size_t>(Page::History) + 1)
        return false;
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        if (static_cast<std::size_t>(kPages[i].page) != i)
            return false;
    }
    return true;
}
static_assert(inPageOrder(), "every page once, in the order of Page");

// Every kind of patient file opens on exactly one page.
constexpr bool everyKindOnOnePage()
{
    for (const FileKind kind : kFileKinds) {
        int pages = 0;
        for (const PageSpec& spec : kPages)
            pages += spec.files == kind ? 1 : 0;
        if (pages != 1)
            return false;
    }
    return true;
}
static_assert(everyKindOnOnePage(), "each kind of patient file opens on one page");

}  // namespace

std::span<const PageSpec> pageSpecs()
{
    return kPages;
}

const PageSpec& pageSpec(Page p)
{
    // There is no bounds check. This relies on the `inPageOrder` assertion and on `p` being a
    // valid `Page`.
    return kPages[static_cast<std::size_t>(p)];
}

QString captionOf(Page p)
{
    return QString::fromLatin1(pageSpec(p).caption);
}

Page pageChosen(SplashWindow::Choice choice)
{
    // `Abstract` has no row of its own, so it is mapped by hand before the scan.
    if (choice == Choice::Abstract)
        return Page::References;
    for (const PageSpec& spec : kPages) {
        if (spec.choice == choice)
            return spec.page;
    }
    return Page::References;
}

}  // namespace vel

namespace vel {

Page pageOpening(FileKind kind)
{
    for (const PageSpec& spec : kPages) {
        if (spec.files == kind)
            return spec.page;
    }
    // The assertion above guarantees a match for any kind listed in `kFileKinds`.
    return Page::Tweed;
}

}  // namespace vel
