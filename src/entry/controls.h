#pragma once
#include <QColor>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

// Small helpers the tabs share. Colours go by palette rather than style
// sheets: a style sheet puts every widget under it on the slow style-sheet
// path, and the tabs hold hundreds.
namespace vel {

// The tones results are told apart by. Pure red and olive read at under
// 4.5 : 1 on the window's face, so each is the darker shade of its tone that
// reads there and on white; green and blue read as they are.
inline QColor resultRed()
{
    return QColor(192, 0, 0);
}
inline QColor resultOlive()
{
    return QColor(102, 102, 0);
}

inline void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    w->setPalette(pal);
}

// A filled rectangle: a rule or a line of a tooth chart.
inline void makeSolid(QWidget* w, const QColor& colour = Qt::black)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A radio button can only be cleared by lifting its group's exclusivity.
inline void deselect(QRadioButton* button)
{
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

}  // namespace vel
