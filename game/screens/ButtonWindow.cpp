/*
 * Turns a layout notice that carries a part name into an onButton call and passes pointer moves to
 * the layout, and does nothing without a name or a layout.
 */
#include "game/screens/ButtonWindow.h"

#include "commonlib/layout/CMapRender.h"
#include "game/screens/WindowLayout.h"

void ButtonWindow::update(QZCommonLib::AbstractSubject*, const QZCommonLib::INotifyParameter& notice) {
    const std::string name = clickedPartName(notice);
    if (!name.empty()) onButton(name);
}

void ButtonWindow::mouseMoved(const QZCommonLib::QZMouseEvent* event) {
    if (QZCommonLib::CMapRender* render = getMapRender()) render->updateHover(*event);
}
