/*
 * Holds one part with its per-frame presence bytes and hands it a new texture when a notification
 * brings one.
 */
#include "commonlib/layout/CObjDrawManager.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapBuffer.h"

namespace QZCommonLib {

// A zero or negative count gives an empty presence list; otherwise there is one byte per frame,
// starting at 0.
CObjDrawManager::CObjDrawManager(int frameCount, bool drawn, const std::string& animationName)
    : drawn_(drawn), frameCount_(frameCount), presence_(frameCount > 0 ? frameCount : 0, 0),
      animationName_(animationName) {}

CObjDrawManager::~CObjDrawManager() = default;

void CObjDrawManager::update(AbstractSubject*, const INotifyParameter& parameter) {
    if (const auto* texture = dynamic_cast<const UpdateMapTexture*>(&parameter))
        if (part_) part_->setTexture(texture->texture);
}

void CObjDrawManager::setPart(std::unique_ptr<CGuiParts> part) { part_ = std::move(part); }

}  // namespace QZCommonLib
