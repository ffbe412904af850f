// A loaded layout map: its animations, each a fixed number of frames holding
// the sprites (frame objects) shown in that frame, and the atlas texture they
// are cut from. CMapFileReader fills it from a ".map" file.
#pragma once

#include "commonlib/layout/AbstractSubject.h"

#include <d3d9.h>

#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

// Told to the buffer's observers when its atlas texture arrives or goes (null).
class UpdateMapTexture : public INotifyParameter {
public:
    explicit UpdateMapTexture(IDirect3DTexture9* texture) : texture(texture) {}
    IDirect3DTexture9* texture;
};

class CGuiParts;

// Told to an animation's observers when it reaches its end: its name and the
// part that started it as an overlay (null for an animation of the layout).
class CAnimationBufEndNotifyParam : public INotifyParameter {
public:
    std::string name;
    CGuiParts* part = nullptr;
};

// One sprite in one frame: the element's atlas rectangle and names with the
// placement's position and look.
class CFrmObject {
public:
    virtual ~CFrmObject() = default;

    // Where the sprite stands on the screen, unscaled: at its position with
    // the size of its atlas rectangle.
    RECT screenRect() const {
        return {x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    }

    int flag = 1;
    RECT source{};  // atlas rectangle, right and bottom exclusive
    int x = 0, y = 0;
    int layer = 0;
    float rotation = 0;  // degrees, about the centre
    float scaleX = 1, scaleY = 1;
    int blendMode = 0;  // 0 alpha, 1 additive, 2 subtractive, 3 inverting
    float alphaFactor = 1;
    float colourFactor = 1;
    int elementId = -1;
    std::string elementName = "-";
    std::string secondName = "-";
    int stateStep = 0;   // pixels between state images in the atlas
    int stateCount = 0;  // number of state images
    int soundNumber = 0;  // "se%03d" played on release when not 0
};

class CFrm {
public:
    virtual ~CFrm() = default;
    std::vector<std::unique_ptr<CFrmObject>> objects;  // in file order
};

class CMapBuffer;

class CAnimationBuffer : public AbstractSubject {
public:
    // Makes frameCount empty frames; a count below 0 is taken as 0.
    CAnimationBuffer(const std::string& name, bool loop, int frameCount);

    const std::string& getName() const { return name_; }
    bool isLoop() const { return loop_; }
    int getFrameCount() const { return frameCount_; }
    std::vector<std::unique_ptr<CFrm>>& frames() { return frames_; }
    const std::vector<std::unique_ptr<CFrm>>& frames() const { return frames_; }

    int getCurrentFrame() const { return currentFrame_; }
    // Below the last frame, moves there. At or past it, a looping animation
    // goes to frame 0 and another stays on the last; the first time, the
    // observers are told with the name and the starter.
    void advanceTo(int frame);
    // Sets the current frame; one before the last clears the ended flag, so
    // that the end is told again.
    void setCurrentFrame(int frame);
    bool hasEnded() const { return ended_; }
    // The part that started an overlay play of this animation, or null.
    void setStarter(CGuiParts* starter) { starter_ = starter; }
    CGuiParts* getStarter() const { return starter_; }

private:
    int lastFrame() const { return frameCount_ > 0 ? frameCount_ - 1 : 0; }

    std::string name_;
    std::vector<std::unique_ptr<CFrm>> frames_;
    bool loop_;
    int frameCount_;
    int currentFrame_ = 0;
    CAnimationBufEndNotifyParam endParameter_;
    CGuiParts* starter_ = nullptr;
    bool ended_ = false;
};

class CMapBuffer : public AbstractSubject {
public:
    // A reloadable buffer is registered with ReloadableMapBufferTexManager
    // for its whole life.
    explicit CMapBuffer(bool reloadable);
    // Unregisters, deletes the animations, then releases the texture (the
    // observers are told, so they must still be attached and alive).
    virtual ~CMapBuffer();
    CMapBuffer(const CMapBuffer&) = delete;
    CMapBuffer& operator=(const CMapBuffer&) = delete;

    IDirect3DTexture9* getTexture() const { return texture_; }
    // Gets the stored texture path from the texture manager. False at once
    // when path is empty or a texture is held; on failure a "Texture Load
    // Error." box with the path. The observers are told of a new texture.
    bool loadTexture(const std::string& path, IDirect3DDevice9* device);
    // Gives the texture back to the manager and tells the observers.
    void releaseTexture();

    const std::string& getLayoutName() const { return layoutName_; }
    void setLayoutName(const std::string& name) { layoutName_ = name; }
    const std::string& getTexturePath() const { return texturePath_; }
    void setTexturePath(const std::string& path) { texturePath_ = path; }
    std::vector<std::unique_ptr<CAnimationBuffer>>& animations() { return animations_; }
    const std::vector<std::unique_ptr<CAnimationBuffer>>& animations() const { return animations_; }

private:
    std::string layoutName_ = "MapFileName.map";
    std::vector<std::unique_ptr<CAnimationBuffer>> animations_;
    IDirect3DTexture9* texture_ = nullptr;
    std::string texturePath_;
    bool reloadable_;
};

}  // namespace QZCommonLib
