// What every menu window does with its layout: loading it, finding its text
// areas, and reading which button a click animation was played for.
#pragma once

#include <string>

class IGeneralScene;
namespace QZCommonLib {
class CMapRender;
class CTextAreaLabel;
class INotifyParameter;
}  // namespace QZCommonLib

// Loads the layout (below "Resource\MenuData\", reloadable). On failure, after
// the loader's own boxes, shows "ＭＡＰファイル読み込みに失敗しました。"
// captioned with the path, and gives false: the window goes on without it.
bool loadWindowLayout(IGeneralScene& window, const std::string& path);

// The frame name (such as "b@start") of the part for which a click animation
// ended, from its end notice; empty when the notice carries no part.
std::string clickedPartName(const QZCommonLib::INotifyParameter& notice);

// The text area that is the first part of the named group; null when the
// group is missing, empty or starts with another kind of part.
QZCommonLib::CTextAreaLabel* groupTextArea(QZCommonLib::CMapRender& render, const char* group);
