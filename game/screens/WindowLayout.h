// What every menu window does with its layout: loading it, and reading which
// button a click animation was played for.
#pragma once

#include <string>

class IGeneralScene;
namespace QZCommonLib {
class INotifyParameter;
}

// Loads the layout (below "Resource\MenuData\", reloadable). On failure, after
// the loader's own boxes, shows "ＭＡＰファイル読み込みに失敗しました。"
// captioned with the path, and gives false: the window goes on without it.
bool loadWindowLayout(IGeneralScene& window, const std::string& path);

// The frame name (such as "b@start") of the part for which a click animation
// ended, from its end notice; empty when the notice carries no part.
std::string clickedPartName(const QZCommonLib::INotifyParameter& notice);
