/*
 * Small helpers between the menu windows and the layout library, which turn a failed load, a
 * foreign notice or a missing group into a plain result the caller can test.
 */
#include "game/screens/WindowLayout.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/layout/CTextAreaLabel.h"
#include "game/app/IGeneralScene.h"

#include <cp932.h>
#include <windows.h>

bool loadWindowLayout(IGeneralScene& window, const std::string& path) {
    if (window.loadLayout(path, "", true)) return true;
    // MessageBoxA reads bytes in the ANSI code page, hence the conversion from UTF-8. The call
    // blocks until the box is closed.
    MessageBoxA(nullptr, platform::utf8ToCp932("ＭＡＰファイル読み込みに失敗しました。").c_str(), path.c_str(), MB_OK);
    return false;
}

std::string clickedPartName(const QZCommonLib::INotifyParameter& notice) {
    // The pointer form of dynamic_cast gives null for any other kind of notice, so callers may
    // pass every notice they get.
    const auto* end = dynamic_cast<const QZCommonLib::CAnimationBufEndNotifyParam*>(&notice);
    if (end == nullptr || end->part == nullptr) return {};
    return end->part->getDrawManager()->animationName();
}

QZCommonLib::CTextAreaLabel* groupTextArea(QZCommonLib::CMapRender& render, const char* group) {
    QZCommonLib::CMapRender::Group* parts = render.findGroupByName(group);
    return parts != nullptr && !parts->empty() ? dynamic_cast<QZCommonLib::CTextAreaLabel*>(parts->front()->part())
                                               : nullptr;
}
