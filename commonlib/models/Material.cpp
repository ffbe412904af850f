/*
 * Holds the surface colours of a model part and puts them, with an optional texture, on the device
 * or into an installed effect hook. A texture record is only stored when set; the first apply
 * turns it into a texture, which later calls reuse. With a hook installed, apply leaves the
 * device's material and stage settings to it.
 */
#include "commonlib/models/Material.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/textures/VariableSizeTexture.h"
#include "commonlib/3Denv/IEffectHook.h"

namespace QZCommonLib {

namespace {

D3DCOLORVALUE readColour(ModelReader& in) {
    D3DCOLORVALUE c;
    c.r = in.f32();
    c.g = in.f32();
    c.b = in.f32();
    c.a = in.f32();
    return c;
}

// Alpha is left as it is.
void scaleRgb(D3DCOLORVALUE* c, float s) {
    c->r *= s;
    c->g *= s;
    c->b *= s;
}

}  // namespace

SimpleMaterial::SimpleMaterial() {
    material_.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material_.Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    material_.Specular = {0.3f, 0.3f, 0.3f, 1.0f};
    material_.Emissive = {0.3f, 0.3f, 0.3f, 1.0f};
    material_.Power = 0.3f;
}

// The order of the reads is the record's layout, so none may move. After the leading integer come
// 14 floats, or 15 with a non-zero flag, which adds the specular scale; a wrong flag would shift
// whatever is read next.
SimpleMaterial::SimpleMaterial(ModelReader& in, int32_t flag) {
    value_ = in.u32();
    material_.Ambient = readColour(in);
    material_.Diffuse = readColour(in);
    // Emissive has no colour of its own in the record: it is the diffuse colour scaled by the last
    // float, so diffuse 0.8 with factor 0.5 gives 0.4.
    material_.Emissive = material_.Diffuse;
    material_.Specular = readColour(in);
    const float power = in.f32();
    material_.Power = 0.0f;
    // With a zero flag the power is read but dropped, and specular_ stays false. Otherwise a
    // stored 0.3 becomes a power of 30.
    if (flag != 0) {
        scaleRgb(&material_.Specular, in.f32());
        material_.Power = power * 100.0f;
        const D3DCOLORVALUE& s = material_.Specular;
        specular_ = s.r > 0 || s.g > 0 || s.b > 0 || material_.Power > 0;
    }
    scaleRgb(&material_.Emissive, in.f32());
}

void SimpleMaterial::setAmbient(float r, float g, float b, float a) {
    material_.Ambient = {r, g, b, a};
}

void SimpleMaterial::setDiffuse(float r, float g, float b, float a) {
    material_.Diffuse = {r, g, b, a};
}

void SimpleMaterial::setEmissive(float r, float g, float b, float a) {
    material_.Emissive = {r, g, b, a};
}

void SimpleMaterial::setSpecular(float r, float g, float b, float a, float power) {
    material_.Specular = {r, g, b, a};
    material_.Power = power;
    if (r > 0 || g > 0 || b > 0 || power > 0) specular_ = true;
}

// ---------------------------------------------------------------- applying

void SimpleMaterial::apply(DWORD) {
    if (IEffectHook* hook = installedEffectHook()) {
        hook->setMaterial(material_, specular_, nullptr);
        return;
    }
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetMaterial(&material_);
    device->SetRenderState(D3DRS_SPECULARENABLE, specular_ ? TRUE : FALSE);
}

void Material::setTextureRecord(std::unique_ptr<TextureRecord> record, bool variableSize) {
    record_ = std::move(record);
    variableSize_ = variableSize;
    // Drops a texture made from an earlier record, so the next apply builds from the new one.
    texture_.reset();
}

void Material::setTexture(std::unique_ptr<Texture> texture) {
    // Without this, setting a null texture would let the next apply build one from the old record.
    record_.reset();
    texture_ = std::move(texture);
}

void Material::apply(DWORD op) {
    // Comes before the hook check because the hook is handed the texture too. texture_ stays set
    // even if its texture() is null, so the build is not repeated at every draw.
    if (record_ && !texture_) {
        if (variableSize_)
            texture_ = std::make_unique<VariableSizeTexture>(*record_);
        else
            texture_ = std::make_unique<Texture>(*record_);
    }
    if (IEffectHook* hook = installedEffectHook()) {
        hook->setMaterial(material_, specular_, texture_ ? texture_->texture() : nullptr);
        return;
    }
    SimpleMaterial::apply(op);
    // A Texture object without a device texture is treated like having none.
    if (texture_ && texture_->texture()) {
        texture_->apply(op);
        return;
    }
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // The device keeps its state between draws, so stage 0 would otherwise go on sampling the
    // previous material's texture.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

}  // namespace QZCommonLib
