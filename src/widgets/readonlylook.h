#pragma once
#include <QObject>

namespace vel {

// Makes every read-only text field look read-only the platform's way: its
// background takes the window colour of the palette, as the desktop draws a
// field that cannot be typed into, and gets its own background back when
// it becomes editable again. One filter on the application covers every
// tab and window, and every field locked in the future. What a disabled
// control shows stays readable too (the application's disabled text).
class ReadOnlyLook : public QObject {
    Q_OBJECT
public:
    explicit ReadOnlyLook(QObject* parent = nullptr);
    ~ReadOnlyLook() override;

    // The look of one field now, for a field made read-only before the
    // filter was installed.
    static void apply(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vel
