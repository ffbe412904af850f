// IDirect3DDevice9 over GL 3.3 core: the context and back buffer
// (SDL_GL_SetAttribute, SDL_GL_CreateContext, SDL_GL_MakeCurrent,
// SDL_GL_SetSwapInterval, SDL_SetWindowFullscreen), Present
// (glBlitFramebuffer into the window, SDL_GL_GetDrawableSize,
// SDL_GL_SwapWindow), clears (glClearColor, glClearDepth, glClearStencil,
// glClear), copies and read-backs (glBlitFramebuffer, glReadPixels), the
// cursor (SDL_CreateRGBSurfaceFrom, SDL_CreateColorCursor, SDL_SetCursor,
// SDL_ShowCursor), and the Direct3D states as they are set. Drawing is in
// d3d9_device_draw.cpp.
#include "d3d9_device.h"

#include "d3d9_buffer.h"
#include "d3d9_direct3d.h"
#include "d3d9_formats.h"
#include "d3d9_program.h"
#include "d3d9_surface.h"
#include "d3d9_texture.h"
#include "d3d9_vertex_declaration.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d9 {

namespace {

constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// Render states are DWORDs even where Direct3D means a float, so the bits are stored unchanged:
// 1.f becomes 0x3F800000. SetRenderState turns them back with asFloat.
DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Binds a resource in a slot (a reference of the device's own, which does
// not keep the device alive): the new one is bound before the old one goes.
template <class T>
void assign(T*& slot, T* value) {
    // When value is already in the slot, this extra reference keeps it alive while the old one is
    // dropped. In the other order the object could be destroyed and its dead pointer stored again.
    if (value != nullptr) value->bind();
    if (slot != nullptr) slot->unbind();
    slot = value;
}

// The caller receives a reference of its own and has to release it. An empty slot gives null and
// D3DERR_NOTFOUND; GetTexture, GetIndices and GetVertexDeclaration, which answer an empty slot
// with D3D_OK, do not come through here.
template <class Interface, class T>
HRESULT handOut(T* value, Interface** out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = value;
    if (value != nullptr) value->AddRef();
    return value != nullptr ? D3D_OK : D3DERR_NOTFOUND;
}

Surface* asSurface(IDirect3DSurface9* surface) { return static_cast<Surface*>(surface); }

}  // namespace

// ---------------------------------------------------------------- life

Device::Device(Direct3D9* d3d, HWND window) : d3d_(d3d), window_(window), glThread_(std::this_thread::get_id()) {
    // Held for the device's whole life and given back as the destructor's last step. The
    // constructing thread is recorded as the GL thread, because initGl makes the context current
    // there.
    d3d_->AddRef();
}

// Builds the device in stages. GL comes first, since the back buffer and front texture need the
// context, and resetStates comes last, since it binds the surfaces that applyPresentParameters
// made. device is written only when all of it succeeded.
HRESULT Device::create(Direct3D9* d3d, HWND window, D3DPRESENT_PARAMETERS* params, Device** device) {
    // An unknown format code is refused before any context is made. D3DFMT_UNKNOWN passes, because
    // applyPresentParameters replaces it with D3DFMT_X8R8G8B8.
    if (params->BackBufferFormat != D3DFMT_UNKNOWN && formatInfo(params->BackBufferFormat) == nullptr)
        return D3DERR_INVALIDCALL;
    auto* made = new Device(d3d, window);
    HRESULT result = made->initGl();
    if (SUCCEEDED(result)) result = made->applyPresentParameters(params);
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    made->resetStates();
    *device = made;
    return D3D_OK;
}

HRESULT Device::initGl() {
    // SDL reads these attributes while it creates the context, so setting them later would have no
    // effect on it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context_ = SDL_GL_CreateContext(window_->sdlWindow);
    if (context_ == nullptr) return D3DERR_NOTAVAILABLE;
    SDL_GL_MakeCurrent(window_->sdlWindow, context_);
    // epoxy gives version 3.3 as 33 and needs a current context to answer, so the test has to
    // follow SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) return D3DERR_NOTAVAILABLE;
    gl_.invalidate();

    // Depth 0..1 as Direct3D has it, where GL can (else the programs remap).
    clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (clipControl_) D3DGL(glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE));
    // CreateTexture refuses compressed formats without this extension. The answer is also passed
    // to Direct3D9, whose format queries depend on it.
    dxt_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    Direct3D9::noteDxtSupport(dxt_);

    // A core profile has no usable vertex array 0, so one of the device's own serves as the
    // default. retire binds it again before it deletes a buffer.
    D3DGL(glGenVertexArrays(1, &vao_));
    gl_.setDefaultVertexArray(vao_);
    gl_.bindVertexArray(vao_);
    // With GL's default alignment of 4, three pixels of a 16-bit format would take 8 bytes a row
    // instead of 6. Alignment 1 makes GL step by exactly the bytes of a row, in uploads and in
    // read-backs.
    D3DGL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    D3DGL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    // Flat shading takes the first vertex's colour, as in Direct3D; point
    // sprites have (0, 0) at the top-left of the (row-flipped) target.
    D3DGL(glProvokingVertex(GL_FIRST_VERTEX_CONVENTION));
    D3DGL(glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT));
    // Makes GL take the point size from gl_PointSize in the vertex program and not from
    // glPointSize.
    gl_.enable(GL_PROGRAM_POINT_SIZE, true);

    // The two uniform buffers stay at binding points 0 (FixedBlock) and 1 (ViewBlock) for the
    // device's life. Only their size is set here; the null data pointer leaves their content
    // undefined.
    D3DGL(glGenBuffers(1, &fixedBuffer_));
    gl_.bindUniformBuffer(fixedBuffer_);
    D3DGL(glBufferData(GL_UNIFORM_BUFFER, sizeof(FixedBlock), nullptr, GL_DYNAMIC_DRAW));
    D3DGL(glBindBufferBase(GL_UNIFORM_BUFFER, 0, fixedBuffer_));
    D3DGL(glGenBuffers(1, &viewBuffer_));
    gl_.bindUniformBuffer(viewBuffer_);
    D3DGL(glBufferData(GL_UNIFORM_BUFFER, sizeof(ViewBlock), nullptr, GL_DYNAMIC_DRAW));
    D3DGL(glBindBufferBase(GL_UNIFORM_BUFFER, 1, viewBuffer_));
    // Sampler object n stays on texture unit n. Its parameters override those of the texture bound
    // there, so a texture can be used in two stages with different filters.
    D3DGL(glGenSamplers(kStages, samplers_));
    for (int stage = 0; stage < kStages; ++stage) gl_.bindSampler(stage, samplers_[stage]);
    D3DGL(glGenBuffers(1, &streamVertices_));
    D3DGL(glGenBuffers(1, &streamIndices_));
    return D3D_OK;
}

Device::~Device() {
    // Bindings go first, because dropping the last reference to a resource can destroy it, and its
    // destructor calls retire. On the GL thread its names are then deleted at once, and
    // collectRetired below takes those that other threads had queued.
    releaseBindings();
    assign(renderTarget_, static_cast<Surface*>(nullptr));
    assign(depthStencil_, static_cast<Surface*>(nullptr));
    // No public reference is left (each would hold the device): what the
    // device owns goes with its own references.
    for (auto& entry : fvfDeclarations_) entry.second->unbind();
    if (backBuffer_ != nullptr) backBuffer_->unbind();
    if (autoDepth_ != nullptr) autoDepth_->unbind();
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    if (context_ != nullptr && onGlThread()) {
        collectRetired();
        for (auto& entry : programs_) D3DGL(glDeleteProgram(entry.second.program));
        for (auto& entry : framebuffers_) D3DGL(glDeleteFramebuffers(1, &entry.second));
        for (auto& entry : vertexArrays_) D3DGL(glDeleteVertexArrays(1, &entry.second));
        const GLuint buffers[] = {fixedBuffer_, viewBuffer_, streamVertices_, streamIndices_};
        D3DGL(glDeleteBuffers(4, buffers));
        D3DGL(glDeleteSamplers(kStages, samplers_));
        retire(GlObject::Texture, frontTexture_);
        D3DGL(glDeleteVertexArrays(1, &vao_));
        // The context is detached from the thread before it is deleted, and only after the last GL
        // call above.
        SDL_GL_MakeCurrent(window_->sdlWindow, nullptr);
    }
    // A device released last on another thread leaves its GL objects to the
    // context, which SDL frees with the window.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    d3d_->Release();
}

// Answers for IUnknown alone. Any other id, that of IDirect3DDevice9 included, sets object to null
// and returns E_NOINTERFACE.
HRESULT Device::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown) return give(static_cast<IDirect3DDevice9*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

// GL calls need the context, which is current on one thread only. A name given up elsewhere is
// queued under the mutex until collectRetired runs; on the GL thread it is deleted at once, along
// with the cached objects built on it.
void Device::retire(GlObject kind, GLuint name) {
    if (!onGlThread()) {
        std::lock_guard<std::mutex> hold(retiredMutex_);
        retired_.emplace_back(kind, name);
        return;
    }
    switch (kind) {
    case GlObject::Buffer:
        // GL may hand a deleted name out again. If buffer 7 went and a new buffer received the
        // name 7, a cached vertex array made for the old one would look like a match, so those
        // arrays have to go first.
        forgetVertexArrays(name);
        // Deleting unbinds from the current vertex array only: let that be
        // the default one, which the shadow follows.
        gl_.bindVertexArray(vao_);
        D3DGL(glDeleteBuffers(1, &name));
        gl_.bufferDeleted(name);
        break;
    case GlObject::Texture:
        // Framebuffers are cached by the names of their attachments, so a reused texture name
        // could otherwise find a framebuffer that belongs to the old texture. The renderbuffer
        // case below has the same need.
        forgetFramebuffers(kind, name);
        D3DGL(glDeleteTextures(1, &name));
        gl_.textureDeleted(name);
        break;
    case GlObject::Renderbuffer:
        forgetFramebuffers(kind, name);
        D3DGL(glDeleteRenderbuffers(1, &name));
        break;
    case GlObject::Program:
        D3DGL(glDeleteProgram(name));
        gl_.programDeleted(name);
        break;
    }
}

// Has to run on the GL thread, since elsewhere retire would put the names back in the queue. The
// calls that do GL work here run it before they start.
void Device::collectRetired() {
    std::vector<std::pair<GlObject, GLuint>> pending;
    {
        std::lock_guard<std::mutex> hold(retiredMutex_);
        if (retired_.empty()) return;
        // The whole queue is taken in one swap and the deleting happens after the mutex is free,
        // so other threads can go on retiring names meanwhile.
        pending.swap(retired_);
    }
    for (const auto& entry : pending) retire(entry.first, entry.second);
}

void Device::forgetFramebuffers(GlObject kind, GLuint name) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        // Field 0 of the key is the colour texture and field 2 the depth renderbuffer. The kind
        // decides which is compared, because texture 5 and renderbuffer 5 are different objects
        // with the same number.
        const bool uses = kind == GlObject::Texture ? std::get<0>(it->first) == name : std::get<2>(it->first) == name;
        if (uses) {
            // Deleting the bound framebuffer makes GL fall back to framebuffer 0, so a record that
            // still names it would be wrong.
            if (gl_.framebufferIs(it->second)) gl_.forgetFramebuffer();
            D3DGL(glDeleteFramebuffers(1, &it->second));
            // erase returns the element after the removed one, so the loop steps forward by itself
            // only when it kept an entry.
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// With shadowing on, many setters return early when the value is already stored; with it off they
// always go through. All groups of state are marked as pending at the switch, so nothing skipped
// under the old mode is relied on under the new one.
void Device::setShadowing(bool on) {
    gl_.setShadowing(on);
    rasterDirty_ = keyDirty_ = matricesDirty_ = textureMatricesDirty_ = lightsDirty_ = viewDirty_ = true;
    samplerDirty_ = 0xFF;
}

// ---------------------------------------------------------------- presentation parameters and reset

HRESULT Device::applyPresentParameters(D3DPRESENT_PARAMETERS* params) {
    // All checks come before the first change to the device, because Reset puts the old targets
    // back when this function fails. The caller's params may already be altered by then:
    // D3DFMT_UNKNOWN is replaced here.
    if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
    const FormatInfo* color = formatInfo(params->BackBufferFormat);
    if (color == nullptr || !color->display) return D3DERR_INVALIDCALL;
    const FormatInfo* depth = params->EnableAutoDepthStencil ? formatInfo(params->AutoDepthStencilFormat) : nullptr;
    if (params->EnableAutoDepthStencil && (depth == nullptr || !depth->depth)) return D3DERR_INVALIDCALL;
    // The back buffer is the fixed logical target whatever the window's size.
    params->BackBufferWidth = kBackBufferWidth;
    params->BackBufferHeight = kBackBufferHeight;
    params->BackBufferCount = 1;

    // The size is fixed, so only another format calls for a new surface. A Reset that keeps the
    // format keeps the same back buffer object, and pointers the application holds to it still
    // name the current one.
    if (backBuffer_ == nullptr || backBuffer_->format().format != color->format) {
        if (backBuffer_ != nullptr) backBuffer_->unbind();
        backBuffer_ = new Surface(this, Surface::Kind::BackBuffer, kBackBufferWidth, kBackBufferHeight, *color,
                                  D3DPOOL_DEFAULT, Surface::Holder::Device);
        // The front buffer of the swap, in the same format.
        if (frontTexture_ != 0) retire(GlObject::Texture, frontTexture_);
        // Present exchanges this texture with the one inside the back buffer, so the two must
        // agree in size as well as in format.
        D3DGL(glGenTextures(1, &frontTexture_));
        gl_.bindTexture(0, frontTexture_);
        // One level counts as complete only with the maximum level set to 0. GL's default maximum
        // is 1000, and a mipmapping filter would then find levels missing.
        D3DGL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
        D3DGL(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(color->internal), kBackBufferWidth,
                           kBackBufferHeight, 0, color->glFormat, color->glType, nullptr));
    }
    // Drops the automatic depth surface when none is asked for or when its format changes. The
    // test after it then makes a new one if one is wanted, so a change of format passes through
    // both steps and an unchanged format through neither.
    if (autoDepth_ != nullptr && (depth == nullptr || autoDepth_->format().format != depth->format)) {
        autoDepth_->unbind();
        autoDepth_ = nullptr;
    }
    if (depth != nullptr && autoDepth_ == nullptr) {
        autoDepth_ = new Surface(this, Surface::Kind::DepthStencil, kBackBufferWidth, kBackBufferHeight, *depth,
                                 D3DPOOL_DEFAULT, Surface::Holder::Device);
    }
    SDL_SetWindowFullscreen(window_->sdlWindow, params->Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // D3DPRESENT_INTERVAL_IMMEDIATE alone turns the waiting off. All other values,
    // D3DPRESENT_INTERVAL_TWO among them, give a swap interval of 1.
    SDL_GL_SetSwapInterval(params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    params_ = *params;
    return D3D_OK;
}

// The render target and depth surface are left out: the destructor and Reset drop them separately,
// and resetStates replaces them with the device's own surfaces.
void Device::releaseBindings() {
    for (Texture*& texture : textures_) assign(texture, static_cast<Texture*>(nullptr));
    for (Stream& stream : streams_) {
        // Unbound before the slot is overwritten, since assigning Stream{} alone would lose the
        // pointer without dropping its reference. The assignment then clears offset and stride.
        assign(stream.buffer, static_cast<VertexBuffer*>(nullptr));
        stream = Stream{};
    }
    assign(indices_, static_cast<IndexBuffer*>(nullptr));
    assign(declaration_, static_cast<VertexDeclaration*>(nullptr));
    assign(program_, static_cast<Program*>(nullptr));
}

// Every state as Direct3D documents its default.
void Device::resetStates() {
    releaseBindings();
    // States not named below stay 0, which is FALSE for the switches. Float-valued states are
    // stored as their bits through floatBits.
    std::memset(renderStates_, 0, sizeof(renderStates_));
    DWORD* rs = renderStates_;
    // Depth testing starts on only if there is an automatic depth surface, so
    // applyPresentParameters has to run before this.
    rs[D3DRS_ZENABLE] = autoDepth_ != nullptr ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = floatBits(1.f);
    rs[D3DRS_FOGDENSITY] = floatBits(1.f);
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = floatBits(1.f);
    rs[D3DRS_POINTSIZE_MIN] = floatBits(1.f);
    rs[D3DRS_POINTSCALE_A] = floatBits(1.f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_POINTSIZE_MAX] = floatBits(64.f);
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_CCW_STENCILFAIL] = rs[D3DRS_CCW_STENCILZFAIL] = rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    for (int stage = 0; stage < kStages; ++stage) {
        DWORD* ts = stageStates_[stage];
        std::memset(ts, 0, sizeof(stageStates_[stage]));
        // Stage 0 multiplies the texture with the incoming colour and takes alpha from the
        // texture. D3DTOP_DISABLE in stage 1 ends the chain, so later stages have no effect until
        // stage 1 is given an operation.
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_COLORARG0] = ts[D3DTSS_ALPHAARG0] = ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        // By default stage n reads texture coordinate set n.
        ts[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(stage);
        DWORD* ss = samplerStates_[stage];
        std::memset(ss, 0, sizeof(samplerStates_[stage]));
        ss[D3DSAMP_ADDRESSU] = ss[D3DSAMP_ADDRESSV] = ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
        textureMatrices_[stage] = kIdentity;
    }
    std::memset(appliedSamplers_, 0xFF, sizeof(appliedSamplers_));
    world_ = view_ = projection_ = kIdentity;
    material_ = D3DMATERIAL9{};
    lights_.clear();
    std::memset(clipPlanes_, 0, sizeof(clipPlanes_));
    nPatchSegments_ = 0;
    // The back buffer now has two references of the device's own, one from backBuffer_ and one
    // from this slot. Choosing another target later drops only the second, so the back buffer
    // survives.
    assign(renderTarget_, backBuffer_);
    assign(depthStencil_, autoDepth_);
    viewport_ = {0, 0, kBackBufferWidth, kBackBufferHeight, 0.f, 1.f};
    scissor_ = {0, 0, static_cast<LONG>(kBackBufferWidth), static_cast<LONG>(kBackBufferHeight)};
    std::memset(&fixed_, 0, sizeof(fixed_));
    const float zero[4] = {0, 0, 0, 0};
    writeFixed(offsetof(FixedBlock, materialDiffuse), zero, sizeof(zero));
    // These states also have a place in FixedBlock, so they go through SetRenderState once more.
    // One state per group is enough: D3DRS_FOGSTART rewrites the whole fog vector, here 0, 1, 1
    // and 1 / (1 - 0) = 1, and D3DRS_POINTSIZE rewrites all the point sizes and scales.
    for (DWORD state : {D3DRS_FOGCOLOR, D3DRS_FOGSTART, D3DRS_TEXTUREFACTOR, D3DRS_ALPHAREF, D3DRS_POINTSIZE,
                        D3DRS_AMBIENT}) {
        const DWORD value = renderStates_[state];
        renderStates_[state] = ~value;  // forces the set below through
        SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    }
    inScene_ = false;
    // The matrices, lights, viewport and most states above were written directly, past the setters
    // that would have raised these flags.
    rasterDirty_ = keyDirty_ = matricesDirty_ = textureMatricesDirty_ = lightsDirty_ = viewDirty_ = true;
    samplerDirty_ = 0xFF;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params) {
    if (params == nullptr || !onGlThread()) return D3DERR_INVALIDCALL;
    collectRetired();
    // The back buffer and depth surface may be made anew below: let go of
    // them first (the default states bind the new ones).
    assign(renderTarget_, static_cast<Surface*>(nullptr));
    assign(depthStencil_, static_cast<Surface*>(nullptr));
    const HRESULT result = applyPresentParameters(params);
    if (FAILED(result)) {
        // Refused before anything changed: the old targets stay.
        assign(renderTarget_, backBuffer_);
        assign(depthStencil_, autoDepth_);
        return result;
    }
    // Reached only after the parameters were accepted. Clearing loss_ afterwards is what lets
    // Present go through again after a loss.
    resetStates();
    loss_ = Loss::None;
    return D3D_OK;
}

// A loss that is waiting for the next Present still reads as D3D_OK here. D3DERR_DEVICENOTRESET
// appears once Present has reported the loss and lasts until a Reset succeeds.
HRESULT Device::TestCooperativeLevel() {
    switch (loss_) {
    case Loss::NotReset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
    }
}

HRESULT Device::GetDirect3D(IDirect3D9** d3d) { return handOut(static_cast<IDirect3D9*>(d3d_), d3d); }

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    fillCaps(*caps);
    return D3D_OK;
}

// ---------------------------------------------------------------- presenting

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    // An open scene has to be closed with EndScene first. The arguments are not looked at: the
    // whole back buffer goes to the window the device was created with.
    if (!onGlThread() || inScene_) return D3DERR_INVALIDCALL;
    // A forced loss takes two steps. This call turns OnNextPresent into NotReset and fails, and
    // the calls after it fail in the next test until Reset clears the state.
    if (loss_ == Loss::OnNextPresent) {
        loss_ = Loss::NotReset;
        return D3DERR_DEVICELOST;
    }
    if (loss_ == Loss::NotReset) return D3DERR_DEVICELOST;
    collectRetired();
    // Letterboxed scale of the logical back buffer into the window.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_->sdlWindow, &width, &height);
    // The smaller ratio fits both directions. A window of 1920 x 1080 gives min(1.875, 1.40625) =
    // 1.40625, so the image is 1440 x 1080 at x = 240, y = 0, with a black bar of 240 pixels on
    // each side.
    const float scale = std::min(width / static_cast<float>(kBackBufferWidth),
                                 height / static_cast<float>(kBackBufferHeight));
    const int w = static_cast<int>(kBackBufferWidth * scale + 0.5f), h = static_cast<int>(kBackBufferHeight * scale + 0.5f);
    const int x = (width - w) / 2, y = (height - h) / 2;

    const GLuint source = framebufferFor(backBuffer_, nullptr);
    gl_.bindFramebuffer(0);
    // glClear obeys the scissor and the colour mask, and the blit obeys the scissor, so state left
    // from the last draw would cut into the bars or the image. The clear covers the whole window,
    // because a swapped buffer may hold anything.
    gl_.enable(GL_SCISSOR_TEST, false);
    gl_.colorMask(0xF);
    D3DGL(glClearColor(0.f, 0.f, 0.f, 1.f));
    D3DGL(glClear(GL_COLOR_BUFFER_BIT));
    D3DGL(glBindFramebuffer(GL_READ_FRAMEBUFFER, source));
    // Rows are held top first: the blit turns them the window's way up.
    D3DGL(glBlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                            GL_LINEAR));
    // The read framebuffer was bound directly in GL and not through gl_, so the binding recorded
    // there no longer holds.
    gl_.forgetFramebuffer();
    // The scissor test and colour mask were changed above, so the raster state has to be applied
    // again before the next draw.
    rasterDirty_ = true;
    SDL_GL_SwapWindow(window_->sdlWindow);
    // The presented image becomes the front buffer; the old front texture
    // takes the back buffer's place (its content is discarded, as with
    // D3DSWAPEFFECT_DISCARD). Framebuffers are keyed by texture, so those of
    // both stay cached across the swap; they go with their texture.
    backBuffer_->swapColorTexture(frontTexture_);

    // The running counters become those of the last frame and start again from zero.
    // lastFrameCounters therefore reads a finished frame, while currentFrameCounters reads one
    // that is still growing.
    lastFrame_ = GlState::current();
    GlState::current() = FrameCounters{};
    ++GlState::frameNumber();
    return D3D_OK;
}

// There is one swap chain with one back buffer. Present exchanges the texture inside the surface
// and not the surface itself, so the pointer stays good from frame to frame; a Reset to another
// format makes a new surface.
HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface) {
    if (swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
    return handOut(static_cast<IDirect3DSurface9*>(backBuffer_), surface);
}

HRESULT Device::SetCursorProperties(UINT hotSpotX, UINT hotSpotY, IDirect3DSurface9* image) {
    Surface* surface = asSurface(image);
    // The format has to be A8R8G8B8, because the 32-bit depth and the four channel masks given to
    // SDL below describe exactly that layout.
    if (surface == nullptr || surface->format().format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
    // SDL_CreateRGBSurfaceFrom uses the given pixels in place. The image therefore stays locked
    // until the cursor, which keeps a copy, has been made and the SDL surface is freed.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceFrom(locked.pBits, static_cast<int>(surface->width()),
                                                   static_cast<int>(surface->height()), 32, locked.Pitch, 0x00FF0000,
                                                   0x0000FF00, 0x000000FF, 0xFF000000);
    SDL_Cursor* cursor =
        pixels != nullptr ? SDL_CreateColorCursor(pixels, static_cast<int>(hotSpotX), static_cast<int>(hotSpotY)) : nullptr;
    if (pixels != nullptr) SDL_FreeSurface(pixels);
    surface->UnlockRect();
    // A failure up to here leaves the previous cursor in use, since cursor_ has not been touched.
    if (cursor == nullptr) return D3DERR_INVALIDCALL;
    // The new cursor is set before the old one is freed, so the cursor in use is not the one that
    // goes.
    SDL_SetCursor(cursor);
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = cursor;
    return D3D_OK;
}

BOOL Device::ShowCursor(BOOL show) {
    // SDL returns the state from before the call, so the result tells whether the cursor was
    // visible earlier. An SDL error is negative and reads as FALSE.
    const int previous = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return previous == SDL_ENABLE ? TRUE : FALSE;
}

// ---------------------------------------------------------------- resources

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE*) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const FormatInfo* info = formatInfo(format);
    // Sides run from 1 to 4096. Depth formats are turned away here and belong to
    // CreateDepthStencilSurface. The output is already null at this point, so a refusal leaves no
    // old pointer behind.
    if (info == nullptr || info->depth || width == 0 || height == 0 || width > 4096 || height > 4096)
        return D3DERR_INVALIDCALL;
    // A render target needs a format that can be drawn to and the default pool. It gets a single
    // level below, whatever levels asks for.
    if ((usage & D3DUSAGE_RENDERTARGET) && (!info->renderTarget || pool != D3DPOOL_DEFAULT)) return D3DERR_INVALIDCALL;
    if (info->compressed && !dxt_) return D3DERR_INVALIDCALL;
    *texture = new Texture(this, width, height, (usage & D3DUSAGE_RENDERTARGET) ? 1 : levels, usage, *info, pool);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE*) {
    // With length 0 refused, a new BufferStore has at least one byte pending and its first upload
    // allocates the GL store. On a refusal the caller's pointer is not written, unlike in
    // CreateTexture.
    if (buffer == nullptr || length == 0) return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
    // Only the two index formats are accepted; the buffer keeps the chosen one for its whole life.
    if (buffer == nullptr || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          DWORD, BOOL, IDirect3DSurface9** surface, HANDLE*) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = formatInfo(format);
    // Multisampling is refused, while the quality, discard and shared-handle arguments are
    // ignored.
    if (info == nullptr || !info->depth || width == 0 || height == 0 || multiSample != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, Surface::Kind::DepthStencil, width, height, *info, D3DPOOL_DEFAULT,
                           Surface::Holder::Application);
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE*) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = formatInfo(format);
    // Plain surfaces serve locks and read-backs. The managed pool is refused for them, as in
    // Direct3D.
    if (info == nullptr || info->depth || width == 0 || height == 0 || pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, Surface::Kind::Plain, width, height, *info, pool, Surface::Holder::Application);
    return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = VertexDeclaration::fromElements(this, elements);
    // fromElements signals a layout it does not take by null, and the caller gets that null
    // together with the error.
    return *declaration != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::CreateProgram(const char* vertexSource, const char* fragmentSource, IDirect3DProgram9** program) {
    // Success here says nothing about whether the sources compile; IDirect3DProgram9::Build
    // reports that.
    if (program == nullptr || vertexSource == nullptr || fragmentSource == nullptr) return D3DERR_INVALIDCALL;
    *program = new Program(this, vertexSource, fragmentSource);
    return D3D_OK;
}

// ---------------------------------------------------------------- targets, copies, read-backs

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* target) {
    Surface* surface = asSurface(target);
    // There is one target slot, and it cannot be emptied: null is refused, and so is a surface
    // that is no colour target.
    if (index != 0 || surface == nullptr || !surface->isColorTarget()) return D3DERR_INVALIDCALL;
    assign(renderTarget_, surface);
    // A new target brings a viewport over all of it, as in Direct3D.
    const D3DVIEWPORT9 whole{0, 0, surface->width(), surface->height(), 0.f, 1.f};
    return SetViewport(&whole);
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** target) {
    if (index != 0) return D3DERR_INVALIDCALL;
    return handOut(static_cast<IDirect3DSurface9*>(renderTarget_), target);
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* depth) {
    Surface* surface = asSurface(depth);
    // Null is allowed and leaves the device without a depth surface. Clear then refuses the depth
    // and stencil flags.
    if (surface != nullptr && surface->kind() != Surface::Kind::DepthStencil) return D3DERR_INVALIDCALL;
    assign(depthStencil_, surface);
    // The depth and stencil tests make sense only with a surface bound, so the raster state is
    // looked at again.
    rasterDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depth) {
    return handOut(static_cast<IDirect3DSurface9*>(depthStencil_), depth);
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                            const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
    Surface* from = asSurface(source);
    Surface* to = asSurface(dest);
    // Both surfaces have to be colour targets, so depth cannot be copied this way. Of the filters,
    // D3DTEXF_LINEAR becomes GL_LINEAR and all others become GL_NEAREST.
    if (!onGlThread() || from == nullptr || to == nullptr || !from->isColorTarget() || !to->isColorTarget())
        return D3DERR_INVALIDCALL;
    collectRetired();
    const RECT whole{0, 0, static_cast<LONG>(from->width()), static_cast<LONG>(from->height())};
    const RECT wholeDest{0, 0, static_cast<LONG>(to->width()), static_cast<LONG>(to->height())};
    // A null rectangle means the whole surface. Rectangles of different size scale the image: the
    // full 1024 x 768 back buffer copied to a whole 512 x 384 target is halved in both directions.
    const RECT& s = sourceRect != nullptr ? *sourceRect : whole;
    const RECT& d = destRect != nullptr ? *destRect : wholeDest;
    const GLuint read = framebufferFor(from, nullptr);
    const GLuint draw = framebufferFor(to, nullptr);
    D3DGL(glBindFramebuffer(GL_READ_FRAMEBUFFER, read));
    D3DGL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw));
    // A scissor box left on would cut the blit. rasterDirty_ below has the changed test and mask
    // applied again before the next draw.
    gl_.enable(GL_SCISSOR_TEST, false);
    gl_.colorMask(0xF);
    rasterDirty_ = true;
    // Both targets hold rows top first, so the rectangles pass as they are.
    D3DGL(glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                            filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST));
    gl_.forgetFramebuffer();
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) {
    Surface* from = asSurface(target);
    Surface* to = asSurface(dest);
    // glReadPixels takes no buffer length, so the equal size and format are what keep its write
    // within dest's memory. They also mean that nothing is scaled or converted.
    if (!onGlThread() || from == nullptr || to == nullptr || !from->isColorTarget() ||
        to->kind() != Surface::Kind::Plain || to->width() != from->width() || to->height() != from->height() ||
        to->format().format != from->format().format)
        return D3DERR_INVALIDCALL;
    collectRetired();
    const FormatInfo& format = from->format();
    // Targets hold their rows top first, so the rows arrive in the order a locked surface has and
    // need no turning.
    D3DGL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebufferFor(from, nullptr)));
    D3DGL(glReadPixels(0, 0, static_cast<GLsizei>(from->width()), static_cast<GLsizei>(from->height()),
                       format.glFormat, format.glType, to->bytes()));
    gl_.forgetFramebuffer();
    return D3D_OK;
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) {
    Surface* to = asSurface(dest);
    if (!onGlThread() || swapChain != 0 || to == nullptr || to->kind() != Surface::Kind::Plain ||
        to->format().format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    collectRetired();
    // Present swaps the shown image into frontTexture_, which no surface exposes. A framebuffer
    // made for this one read stays out of the framebuffers_ cache and is deleted again below.
    GLuint fbo = 0;
    D3DGL(glGenFramebuffers(1, &fbo));
    D3DGL(glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo));
    D3DGL(glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0));
    // dest may be smaller or larger than the back buffer, and only the common part is read. A dest
    // of 1280 x 800 has 1024 x 768 pixels filled and keeps its other content.
    const UINT w = std::min(to->width(), kBackBufferWidth), h = std::min(to->height(), kBackBufferHeight);
    // Rows are spaced by dest's width and not by w: with a width of 1280, each row starts 5120
    // bytes after the last. It is set back to 0 below, since later read-backs would otherwise use
    // the same spacing.
    D3DGL(glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(to->width())));
    D3DGL(glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE,
                       to->bytes()));
    D3DGL(glPixelStorei(GL_PACK_ROW_LENGTH, 0));
    D3DGL(glDeleteFramebuffers(1, &fbo));
    gl_.forgetFramebuffer();
    // The front buffer has no alpha of its own: it reads opaque.
    for (UINT row = 0; row < h; ++row) {
        uint8_t* line = to->bytes() + static_cast<size_t>(row) * to->pitch();
        // Pixels lie in memory as B, G, R, A, so alpha is the byte at offset 3 of each four.
        for (UINT column = 0; column < w; ++column) line[column * 4 + 3] = 0xFF;
    }
    return D3D_OK;
}

// ---------------------------------------------------------------- frame

HRESULT Device::BeginScene() {
    // The scene flag does no GL work here. It makes a second BeginScene or an unmatched EndScene
    // fail and keeps Present from running in the middle of a scene.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!onGlThread() || (count != 0 && rects == nullptr)) return D3DERR_INVALIDCALL;
    const bool depthFlags = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
    // Depth and stencil share one surface, so either flag needs one to be bound. Testing for null
    // here also makes the format test on the next line possible.
    if (depthFlags && depthStencil_ == nullptr) return D3DERR_INVALIDCALL;
    // Among the depth formats, stencil clears are accepted only for D3DFMT_D24S8.
    if ((flags & D3DCLEAR_STENCIL) && depthStencil_->format().format != D3DFMT_D24S8) return D3DERR_INVALIDCALL;
    collectRetired();
    bindTargets();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        // A D3DCOLOR holds alpha in its top byte, then red, green and blue: 0xFF336699 gives red
        // 0.2, green 0.4, blue 0.6 and alpha 1.
        D3DGL(glClearColor(((color >> 16) & 0xFF) / 255.f, ((color >> 8) & 0xFF) / 255.f, (color & 0xFF) / 255.f,
                           (color >> 24) / 255.f));
        // glClear obeys the write masks, so each buffer that is to be cleared has its mask opened
        // first. D3DRS_COLORWRITEENABLE, D3DRS_ZWRITEENABLE and the stencil write mask therefore
        // do not limit a clear.
        gl_.colorMask(0xF);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        D3DGL(glClearDepth(std::clamp(z, 0.f, 1.f)));
        gl_.depthMask(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        D3DGL(glClearStencil(static_cast<GLint>(stencil & 0xFF)));
        gl_.stencilMask(GL_FRONT, 0xFF);
        gl_.stencilMask(GL_BACK, 0xFF);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // The masks set above, and the scissor box set below, belong to the clear and not to the
    // current render states, so those have to be applied again before drawing.
    rasterDirty_ = true;
    if (bits == 0) return D3D_OK;
    // The viewport bounds the clear, and the scissor rectangle when it is on.
    RECT bound{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
               static_cast<LONG>(viewport_.X + viewport_.Width), static_cast<LONG>(viewport_.Y + viewport_.Height)};
    // With the viewport over the whole target and a scissor rectangle from 100, 100 to 300, 200,
    // bound becomes the scissor rectangle.
    if (renderStates_[D3DRS_SCISSORTESTENABLE]) {
        bound = {std::max(bound.left, scissor_.left), std::max(bound.top, scissor_.top),
                 std::min(bound.right, scissor_.right), std::min(bound.bottom, scissor_.bottom)};
    }
    gl_.enable(GL_SCISSOR_TEST, true);
    // glClear knows no rectangles, so each one becomes a scissor box. With the bound from 100, 100
    // to 300, 200, a rectangle from 200, 150 to 400, 250 shrinks to a box of 100 x 50 at 200, 150.
    // If nothing is left it is skipped, since a negative size is a GL error.
    auto clearRect = [&](LONG left, LONG top, LONG right, LONG bottom) {
        left = std::max(left, bound.left);
        top = std::max(top, bound.top);
        right = std::min(right, bound.right);
        bottom = std::min(bottom, bound.bottom);
        if (right <= left || bottom <= top) return;
        gl_.scissor(left, top, right - left, bottom - top);
        D3DGL(glClear(bits));
    };
    if (count == 0) {
        clearRect(bound.left, bound.top, bound.right, bound.bottom);
    } else {
        // Overlapping rectangles are simply cleared twice, with the same values.
        for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0) return D3DERR_INVALIDCALL;
    // Unchanged values are skipped only while shadowing is on; with it off, each call counts as a
    // change. The other setters with this test work the same way.
    if (gl_.shadowing() && std::memcmp(&viewport_, viewport, sizeof(D3DVIEWPORT9)) == 0) return D3D_OK;
    viewport_ = *viewport;
    viewDirty_ = rasterDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    // Stored whether or not the scissor test is on. Clear looks at it only when
    // D3DRS_SCISSORTESTENABLE is set.
    scissor_ = *rect;
    rasterDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    *rect = scissor_;
    return D3D_OK;
}

// ---------------------------------------------------------------- fixed-function state

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    // Finds the stored matrix for the state. Of the world matrices only D3DTS_WORLD is kept, and
    // texture matrices are indexed by distance, so D3DTS_TEXTURE3 is entry 3. A null slot
    // afterwards means that the state is not supported.
    D3DMATRIX* slot = nullptr;
    if (state == D3DTS_WORLD) slot = &world_;
    else if (state == D3DTS_VIEW) slot = &view_;
    else if (state == D3DTS_PROJECTION) slot = &projection_;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) slot = &textureMatrices_[state - D3DTS_TEXTURE0];
    if (slot == nullptr) return D3DERR_INVALIDCALL;
    // The comparison is by bytes, so 0.f and -0.f count as different. That costs no more than a
    // needless update.
    if (gl_.shadowing() && std::memcmp(slot, matrix, sizeof(D3DMATRIX)) == 0) return D3D_OK;
    *slot = *matrix;
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        textureMatricesDirty_ = true;
    } else {
        matricesDirty_ = true;
        // Lights and clip planes are given in world space, so what was worked out from them with
        // the old view matrix is stale as well.
        if (state == D3DTS_VIEW) lightsDirty_ = viewDirty_ = true;
    }
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD) *matrix = world_;
    else if (state == D3DTS_VIEW) *matrix = view_;
    else if (state == D3DTS_PROJECTION) *matrix = projection_;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) *matrix = textureMatrices_[state - D3DTS_TEXTURE0];
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    if (gl_.shadowing() && std::memcmp(&material_, material, sizeof(D3DMATERIAL9)) == 0) return D3D_OK;
    material_ = *material;
    // Each colour is four floats, 16 bytes. Power is widened to four floats below to fill a vector
    // of the block. Only values change here, so the key is left alone.
    writeFixed(offsetof(FixedBlock, materialDiffuse), &material->Diffuse, 16);
    writeFixed(offsetof(FixedBlock, materialAmbient), &material->Ambient, 16);
    writeFixed(offsetof(FixedBlock, materialSpecular), &material->Specular, 16);
    writeFixed(offsetof(FixedBlock, materialEmissive), &material->Emissive, 16);
    const float power[4] = {material->Power, 0, 0, 0};
    writeFixed(offsetof(FixedBlock, materialPower), power, sizeof(power));
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    // The accepted types run from D3DLIGHT_POINT over the spot light to D3DLIGHT_DIRECTIONAL.
    if (light == nullptr || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    auto found = lights_.find(index);
    if (found == lights_.end()) {
        // A light set for the first time starts switched off and waits for LightEnable. Setting it
        // again replaces its values and keeps it on or off as it was.
        lights_.emplace(index, LightSlot{*light, false});
    } else {
        if (gl_.shadowing() && std::memcmp(&found->second.light, light, sizeof(D3DLIGHT9)) == 0) return D3D_OK;
        found->second.light = *light;
    }
    lightsDirty_ = true;
    markKeyDirty();
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    auto found = lights_.find(index);
    if (light == nullptr || found == lights_.end()) return D3DERR_INVALIDCALL;
    *light = found->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    auto found = lights_.find(index);
    if (found == lights_.end()) {
        // An unset light enabled gets Direct3D's default: white, directional, along +z.
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        // The entry is made even when enable is FALSE, so GetLight and GetLightEnable succeed for
        // this index from then on.
        found = lights_.emplace(index, LightSlot{light, false}).first;
    }
    if (found->second.enabled == (enable != FALSE) && gl_.shadowing()) return D3D_OK;
    found->second.enabled = enable != FALSE;
    lightsDirty_ = true;
    markKeyDirty();
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    auto found = lights_.find(index);
    if (enable == nullptr || found == lights_.end()) return D3DERR_INVALIDCALL;
    *enable = found->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
    // Setting a plane does not switch it on; D3DRS_CLIPPLANEENABLE does that. Both raise
    // viewDirty_.
    if (index >= kMaxClipPlanes || plane == nullptr) return D3DERR_INVALIDCALL;
    if (gl_.shadowing() && std::memcmp(clipPlanes_[index], plane, sizeof(clipPlanes_[index])) == 0) return D3D_OK;
    std::memcpy(clipPlanes_[index], plane, sizeof(clipPlanes_[index]));
    viewDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetClipPlane(DWORD index, float* plane) {
    if (index >= kMaxClipPlanes || plane == nullptr) return D3DERR_INVALIDCALL;
    std::memcpy(plane, clipPlanes_[index], sizeof(clipPlanes_[index]));
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= 256) return D3DERR_INVALIDCALL;
    if (renderStates_[state] == value && gl_.shadowing()) return D3D_OK;
    // Stored before the switch, because the grouped cases rebuild a whole vector from
    // renderStates_ and have to find the new value there.
    renderStates_[state] = value;
    auto asFloat = [](DWORD bits) {
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    };
    auto color = [&](size_t offset, DWORD argb) {
        const float c[4] = {((argb >> 16) & 0xFF) / 255.f, ((argb >> 8) & 0xFF) / 255.f, (argb & 0xFF) / 255.f,
                            (argb >> 24) / 255.f};
        writeFixed(offset, c, sizeof(c));
    };
    // Cases that return have written plain numbers into FixedBlock and leave the key alone. All
    // other states end in markKeyDirty, and D3DRS_CLIPPLANEENABLE marks the view data besides.
    switch (state) {
    case D3DRS_FOGCOLOR: color(offsetof(FixedBlock, fogColor), value); return D3D_OK;
    case D3DRS_TEXTUREFACTOR: color(offsetof(FixedBlock, textureFactor), value); return D3D_OK;
    case D3DRS_AMBIENT: color(offsetof(FixedBlock, globalAmbient), value); return D3D_OK;
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY: {
        // The fourth number is the inverse of the fog range: start 10 and end 50 give 1 / 40 =
        // 0.025. An empty range gives 0, which avoids the division by zero.
        const float start = asFloat(renderStates_[D3DRS_FOGSTART]), end = asFloat(renderStates_[D3DRS_FOGEND]);
        const float fog[4] = {start, end, asFloat(renderStates_[D3DRS_FOGDENSITY]),
                              end != start ? 1.f / (end - start) : 0.f};
        writeFixed(offsetof(FixedBlock, fog), fog, sizeof(fog));
        return D3D_OK;
    }
    case D3DRS_ALPHAREF: {
        // The reference stays on the scale of 0 to 255 and uses the low byte only, so 0x180 gives
        // 128.
        const float ref[4] = {static_cast<float>(value & 0xFF), 0, 0, 0};
        writeFixed(offsetof(FixedBlock, alphaRef), ref, sizeof(ref));
        return D3D_OK;
    }
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C: {
        // The largest point size is held to 64. A D3DRS_POINTSIZE_MAX of 100 still reads back as
        // 100 from GetRenderState, but the block receives 64.
        const float point[3] = {asFloat(renderStates_[D3DRS_POINTSIZE]), asFloat(renderStates_[D3DRS_POINTSIZE_MIN]),
                                std::min(asFloat(renderStates_[D3DRS_POINTSIZE_MAX]), 64.f)};
        writeFixed(offsetof(FixedBlock, point), point, sizeof(point));
        const float scale[4] = {asFloat(renderStates_[D3DRS_POINTSCALE_A]), asFloat(renderStates_[D3DRS_POINTSCALE_B]),
                                asFloat(renderStates_[D3DRS_POINTSCALE_C]), 0};
        writeFixed(offsetof(FixedBlock, pointScale), scale, sizeof(scale));
        return D3D_OK;
    }
    case D3DRS_CLIPPLANEENABLE: viewDirty_ = true; break;
    default: break;
    }
    markKeyDirty();
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= 256 || value == nullptr) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= kStages) return D3DERR_INVALIDCALL;
    auto* value = static_cast<Texture*>(texture);
    // Returning for the same texture is right with shadowing off as well, since only the binding
    // is recorded here.
    if (textures_[stage] == value) return D3D_OK;
    const bool textured = textures_[stage] != nullptr;
    assign(textures_[stage], value);
    // The key depends on whether a stage has a texture and not on which one. Replacing one texture
    // by another leaves it valid; going to or from null does not.
    if (textured != (value != nullptr)) keyDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (stage >= kStages || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    if (*texture != nullptr) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // type indexes the stored row directly, so values from 33 up have to be refused before the
    // array is touched.
    if (stage >= kStages || type >= 33) return D3DERR_INVALIDCALL;
    if (stageStates_[stage][type] == value && gl_.shadowing()) return D3D_OK;
    stageStates_[stage][type] = value;
    keyDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (stage >= kStages || type >= 33 || value == nullptr) return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kStages || type >= 14) return D3DERR_INVALIDCALL;
    if (samplerStates_[sampler][type] == value && gl_.shadowing()) return D3D_OK;
    samplerStates_[sampler][type] = value;
    // Bit n stands for sampler n: a change to sampler 2 adds 0x04, and the other samplers are not
    // marked by it.
    samplerDirty_ |= 1u << sampler;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (sampler >= kStages || type >= 14 || value == nullptr) return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetNPatchMode(float segments) {
    nPatchSegments_ = segments;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
    return shader == nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
    return shader == nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetProgram(IDirect3DProgram9* program) {
    // assign copes with the program that is already set, so no comparison is needed. Null empties
    // the slot.
    assign(program_, static_cast<Program*>(program));
    return D3D_OK;
}

// ---------------------------------------------------------------- vertex input

HRESULT Device::SetFVF(DWORD fvf) {
    // Only a nonzero FVF takes this shortcut; 0 goes on to the lookup even when the current
    // declaration reports 0.
    if (declaration_ != nullptr && declaration_->fvf() == fvf && fvf != 0) return D3D_OK;
    // Each FVF is turned into a declaration once and kept until the device goes. The map has its
    // own reference besides that of declaration_, so switching to another layout does not destroy
    // the entry.
    auto found = fvfDeclarations_.find(fvf);
    if (found == fvfDeclarations_.end()) {
        VertexDeclaration* made = VertexDeclaration::fromFvf(this, fvf);
        // A refused FVF is not cached, and the current declaration stays in place.
        if (made == nullptr) return D3DERR_INVALIDCALL;
        found = fvfDeclarations_.emplace(fvf, made).first;
    }
    assign(declaration_, found->second);
    keyDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    if (fvf == nullptr) return D3DERR_INVALIDCALL;
    *fvf = declaration_ != nullptr ? declaration_->fvf() : 0;
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    auto* value = static_cast<VertexDeclaration*>(declaration);
    // Declarations are compared by pointer, so a second object with the same elements still counts
    // as a change and marks the key.
    if (value == declaration_) return D3D_OK;
    assign(declaration_, value);
    keyDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = declaration_;
    if (declaration_ != nullptr) declaration_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= kStreams) return D3DERR_INVALIDCALL;
    // Only the binding is recorded; the buffer's content is not uploaded here. A null buffer
    // empties the slot, while offset and stride are stored all the same.
    assign(streams_[stream].buffer, static_cast<VertexBuffer*>(buffer));
    streams_[stream].offset = offset;
    streams_[stream].stride = stride;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) {
    if (stream >= kStreams || buffer == nullptr || offset == nullptr || stride == nullptr) return D3DERR_INVALIDCALL;
    *buffer = streams_[stream].buffer;
    if (*buffer != nullptr) (*buffer)->AddRef();
    *offset = streams_[stream].offset;
    *stride = streams_[stream].stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices) {
    assign(indices_, static_cast<IndexBuffer*>(indices));
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices) {
    if (indices == nullptr) return D3DERR_INVALIDCALL;
    *indices = indices_;
    if (indices_ != nullptr) indices_->AddRef();
    return D3D_OK;
}

// ---------------------------------------------------------------- layer hooks

namespace {

// The cast is unchecked, so the hooks that use it may be given only a device made by this layer,
// and not null.
Device* layerDevice(IDirect3DDevice9* device) { return static_cast<Device*>(device); }

DeviceCounters toCounters(const FrameCounters& c) {
    // The values meet the fields of DeviceCounters by position, so the order here has to follow
    // that declaration.
    return {c.drawCalls, c.glCalls, c.programSwitches, c.programBuilds, c.triangles, c.textureBytes};
}

}  // namespace

// The running counters belong to GlState and not to a device, so the argument is unused. Those of
// the last frame are kept by the device that presented it.
DeviceCounters currentFrameCounters(IDirect3DDevice9*) { return toCounters(GlState::current()); }
DeviceCounters lastFrameCounters(IDirect3DDevice9* device) { return toCounters(layerDevice(device)->lastFrame()); }
void setStateShadowing(IDirect3DDevice9* device, bool on) { layerDevice(device)->setShadowing(on); }
void setProgramCache(IDirect3DDevice9* device, bool on) { layerDevice(device)->setProgramCache(on); }
void forceDeviceLoss(IDirect3DDevice9* device) { layerDevice(device)->forceLoss(); }

}  // namespace platform::d3d9
