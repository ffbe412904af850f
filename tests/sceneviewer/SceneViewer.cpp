/*
 * Generates the scene's resource files, draws them through one environment and reads the drawn
 * frames back into memory as pixels. ScratchScene has to be built first, because the viewer's
 * constructor opens the terrain by a path relative to the working directory. From then on a call
 * to frame runs from pose to camera, environment update and render, and ends in a copy of the back
 * buffer. The environment works on the viewer's own camera, caster set and object list through
 * pointers, so changes to those show in the next frame. The free functions project, writePng and
 * the read-back helpers also work without a viewer.
 */
#include "SceneViewer.h"

#include "tests/support/BoxTriangles.h"

#include "tools/resgen/Generators.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/field/FieldFile.h"
#include "commonlib/models/Material.h"
#include "commonlib/resources/PackFileSystem.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace QZCommonLib;

namespace sceneviewer {

// The generators collect into one output, and the folder is written only after the last of them
// has returned, so one that throws leaves no generated files behind.
void writeSceneFiles(const std::filesystem::path& folder) {
    resgen::ResourceOutput output;
    const resgen::GeneratorContext sources{CORVANTIS_SAMPLE_DATA};
    for (auto generate : {resgen::generateModels, resgen::generateField, resgen::generateEffects,
                          resgen::generateMapObjectModels, resgen::generateMapTextures, resgen::generateSkyTextures,
                          resgen::generateWeatherTextures, resgen::generateWaterTextures,
                          resgen::generateEffectArt, resgen::generateUnitModels})
        generate(sources, output);
    output.write(folder);
    // Loose, so that a test can put its own in their place.
    const std::filesystem::path parameters = std::filesystem::path(CORVANTIS_SAMPLE_DATA) / "Resource/ShaderEnvParams";
    std::filesystem::create_directories(folder / "Resource/ShaderEnvParams");
    // Overwriting lets a second call on the same folder succeed; without the option copy_file
    // fails on a file that is already there.
    for (const auto& entry : std::filesystem::directory_iterator(parameters))
        std::filesystem::copy_file(entry.path(), folder / "Resource/ShaderEnvParams" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

ScratchScene::ScratchScene(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name only
    // after this call. The message uses it too.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
    // Saved before the try block, since remove() goes back to this folder on the failure path as
    // well.
    previous_ = std::filesystem::current_path();
    try {
        std::filesystem::current_path(path_);
        writeSceneFiles(path_);
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the clean-up is called by
        // hand here.
        remove();
        throw;
    }
}

ScratchScene::~ScratchScene() { remove(); }

void ScratchScene::remove() {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    // With an error code the filesystem calls report failure instead of throwing, which matters in
    // a destructor. The working directory is left before its folder is deleted.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// ---------------------------------------------------------------- camera path

std::vector<CameraPose> keyPoses() {
    // The order counts: the first pose is where a new viewer's camera starts, and scriptedPath
    // visits them in this sequence.
    return {{"battle", D3DXVECTOR3(0.f, 450.f, -900.f), D3DXVECTOR3(0.f, 0.f, 0.f)},
            {"low", D3DXVECTOR3(-600.f, 130.f, -250.f), D3DXVECTOR3(0.f, 100.f, 250.f)},
            {"steep", D3DXVECTOR3(500.f, 600.f, 450.f), D3DXVECTOR3(0.f, 0.f, 0.f)}};
}

CameraPose riverPose() { return {"river", D3DXVECTOR3(-250.f, 230.f, -380.f), D3DXVECTOR3(100.f, 0.f, -700.f)}; }

CameraPose townPose() { return {"town", D3DXVECTOR3(330.f, 190.f, 170.f), D3DXVECTOR3(560.f, 60.f, 420.f)}; }

CameraPose woodsPose() { return {"woods", D3DXVECTOR3(-520.f, 150.f, 80.f), D3DXVECTOR3(-760.f, 60.f, 300.f)}; }

std::vector<CameraPose> scriptedPath(int frames) {
    const std::vector<CameraPose> keys = keyPoses();
    if (frames < 2) frames = 2;
    std::vector<CameraPose> path;
    const float legs = static_cast<float>(keys.size() - 1);
    for (int i = 0; i < frames; ++i) {
        // t runs from 0 to the number of legs. With three key poses and 5 frames it is 0, 0.5, 1,
        // 1.5, 2, so frame 3 lies halfway along the second leg.
        const float t = legs * static_cast<float>(i) / static_cast<float>(frames - 1);
        // The last frame has t equal to the number of legs, which would index past the final key
        // pose. Capping the leg makes it leg 1 with f = 1, exactly the last key pose.
        const size_t leg = std::min(static_cast<size_t>(t), keys.size() - 2);
        const float f = t - static_cast<float>(leg);
        const CameraPose& a = keys[leg];
        const CameraPose& b = keys[leg + 1];
        char name[32];
        std::snprintf(name, sizeof name, "frame%03d", i);
        path.push_back({name, a.eye + (b.eye - a.eye) * f, a.target + (b.target - a.target) * f});
    }
    return path;
}

// ---------------------------------------------------------------- the box

void ShadowBox::position(float out[3]) const {
    // The reported position is the box's centre, kHalf above the foot. The radius of 20 around it
    // reaches past the corners, which are about 17.3 away.
    out[0] = foot_.x;
    out[1] = foot_.y + kHalf;
    out[2] = foot_.z;
}

void ShadowBox::drawBox() const {
    // Built once and shared by every box, which works because the size is a class constant.
    static const std::vector<LitVertex> triangles = boxTriangles(kHalf);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    Material white;
    white.setAmbient(1.f, 1.f, 1.f, 1.f);
    white.setDiffuse(1.f, 1.f, 1.f, 1.f);
    white.apply(D3DTOP_MODULATE);
    framework->pushMatrix();
    // Starting from identity places the box in world coordinates whatever matrix the caller had;
    // the push and pop keep the caller's matrix on the stack.
    framework->loadIdentity();
    framework->translate(foot_.x, foot_.y, foot_.z);
    framework->applyWorldMatrix();
    device->SetFVF(kLitVertexFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3), triangles.data(),
                            sizeof(LitVertex));
    framework->popMatrix();
}

// ---------------------------------------------------------------- the viewer

SceneViewer::SceneViewer(Draw3DEnvironment::Options options) {
    terrain_ = loadFieldFile("Resource\\Benchmark\\MapData1.map");
    if (terrain_ == nullptr) throw std::runtime_error("the sample battlefield does not load");
    camera_.setPerspective(60.f, 4.f / 3.f, 1.f, 1000.f);
    place(keyPoses().front());
    D3DXVECTOR3 foot(0.f, 0.f, 0.f);
    // The height is looked up at x = 0, z = 0, so the box stands on the terrain there.
    foot.y = terrain_->getHeight(foot);
    box_ = std::make_unique<ShadowBox>(foot);
    environment_ = std::make_unique<Draw3DEnvironment>(&camera_, &casters_, terrain_.get(), &objects_, options);
    setBoxShown(true);
}

SceneViewer::~SceneViewer() {
    // The environment goes first because it was given pointers to the other members; the list is
    // then emptied while the box still exists.
    environment_.reset();
    objects_.clear();
}

void SceneViewer::setBoxShown(bool shown) {
    // Clearing both first keeps repeated calls from adding the box twice. It also drops whatever
    // else was added through objects().
    casters_.clear();
    objects_.clear();
    if (shown) {
        casters_.insert(box_.get());
        objects_.add(box_.get());
    }
    objects_.update(0.f);
}

CameraPose SceneViewer::boxPose() const {
    return {"box", box_->foot() + D3DXVECTOR3(120.f, 150.f, -120.f), box_->foot()};
}

void SceneViewer::place(const CameraPose& pose) {
    // The target comes before the eye in this call, the reverse of their order in CameraPose.
    camera_.setLookAt(pose.target, pose.eye, D3DXVECTOR3(0.f, 1.f, 0.f));
    camera_.updateView();
}

std::vector<D3DCOLOR> SceneViewer::frame(const CameraPose& pose, int shadowMode, float seconds) {
    place(pose);
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    device->BeginScene();
    environment_->update(seconds);
    environment_->render(&camera_, shadowMode);
    device->EndScene();
    // Read after EndScene, when the frame's drawing has been submitted.
    return readBackBuffer(device);
}

bool SceneViewer::project(const D3DXVECTOR3& world, int* x, int* y) const {
    return sceneviewer::project(camera_, world, x, y);
}

bool project(const QZCommonLib::AbstractCamera& camera, const D3DXVECTOR3& world, int* x, int* y) {
    constexpr int kWidth = SceneViewer::kWidth, kHeight = SceneViewer::kHeight;
    D3DXVECTOR4 clip;
    const D3DXMATRIX viewProjection = camera.getViewMatrix() * camera.getProjectionMatrix();
    D3DXVec3Transform(&clip, &world, &viewProjection);
    // Points at or behind the eye have w of zero or less; dividing by it would fail or mirror them
    // onto the screen.
    if (clip.w <= 0.f) return false;
    // Clip coordinates from -1 to 1 become pixels, with y turned over because rows count
    // downwards. For x/w = 0.5 and y/w = 0.5 this gives 768 and 192. On a false return x and y
    // stay untouched.
    const float px = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
    const float py = (0.5f - clip.y / clip.w * 0.5f) * kHeight;
    if (px < 0.f || py < 0.f || px >= kWidth || py >= kHeight) return false;
    *x = static_cast<int>(px);
    *y = static_cast<int>(py);
    return true;
}

// ---------------------------------------------------------------- read-back and files

bool writePng(const std::filesystem::path& file, const std::vector<D3DCOLOR>& pixels, int width, int height) {
    // A size mismatch is refused, as the encoder would otherwise read outside the buffer.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    std::vector<unsigned char> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The shifts take the channels out of ARGB and drop alpha: 0xFF336699 becomes the bytes
        // 33, 66, 99.
        rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

namespace {

// The surface's pixels through a system-memory copy, four bytes each.
template <class Pixel>
std::vector<Pixel> readSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface, UINT* width, UINT* height) {
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    std::vector<Pixel> pixels;
    // GetRenderTargetData needs a system-memory surface of the same size and format, hence the
    // values from the description.
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)))
        return pixels;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device->GetRenderTargetData(surface, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
        // Copied row by row because the pitch may be larger than the row's pixels. Pixel must be
        // as wide as one pixel of the surface's format.
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                        static_cast<const unsigned char*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        desc.Width * sizeof(Pixel));
        copy->UnlockRect();
    }
    copy->Release();
    // Also set when the read-back failed, so callers should test for an empty vector rather than
    // the size.
    if (width != nullptr) *width = desc.Width;
    if (height != nullptr) *height = desc.Height;
    return pixels;
}

}  // namespace

std::vector<D3DCOLOR> readBackBuffer(IDirect3DDevice9* device) {
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target))) return {};
    std::vector<D3DCOLOR> pixels = readColourSurface(device, target);
    // GetRenderTarget added a reference, which is given back here.
    target->Release();
    return pixels;
}

std::vector<D3DCOLOR> readColourSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
    return readSurface<D3DCOLOR>(device, surface, nullptr, nullptr);
}

std::vector<float> readFloatTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT* width, UINT* height) {
    IDirect3DSurface9* surface = nullptr;
    // A null texture or a failed lookup gives an empty vector and leaves width and height as they
    // were.
    if (texture == nullptr || FAILED(texture->GetSurfaceLevel(0, &surface))) return {};
    std::vector<float> values = readSurface<float>(device, surface, width, height);
    surface->Release();
    return values;
}

}  // namespace sceneviewer
