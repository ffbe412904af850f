// Surface colours of a model part. SimpleMaterial is what model scripts'
// prototypes carry; Material adds an owned texture: the one a binary model
// stores with it, or an image file's.
#pragma once

#include "commonlib/models/ModelReader.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/TextureRecord.h"

#include <d3d9.h>

#include <cstdint>
#include <memory>

namespace QZCommonLib {

class SimpleMaterial {
public:
    // Diffuse 1; ambient, specular and emissive 0.3 with power 0.3;
    // specular off.
    SimpleMaterial();
    // Reads a material record; a non-zero flag enables the specular part.
    SimpleMaterial(ModelReader& in, int32_t flag);
    virtual ~SimpleMaterial() = default;

    // Sets the material and the specular switch on the framework's device, with op the texture stage operation (the engine passes
    // D3DTOP_MODULATE). SimpleMaterial leaves the texture stages alone.
    // While an effect hook is installed the hook gets the material instead.
    virtual void apply(DWORD op);

    void setAmbient(float r, float g, float b, float a);
    void setDiffuse(float r, float g, float b, float a);
    void setEmissive(float r, float g, float b, float a);
    // Switches specular on when any of r, g, b or power is above 0; never off.
    void setSpecular(float r, float g, float b, float a, float power);

    const D3DMATERIAL9& material() const { return material_; }
    uint32_t value() const { return value_; }
    bool specularEnabled() const { return specular_; }
    // The texture record the material owns; null for a SimpleMaterial.
    virtual const TextureRecord* textureRecord() const { return nullptr; }

protected:
    D3DMATERIAL9 material_;
    uint32_t value_ = 0;
    bool specular_ = false;
};

class Material : public SimpleMaterial {
public:
    Material() = default;
    Material(ModelReader& in, int32_t flag) : SimpleMaterial(in, flag) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // As SimpleMaterial, then stage 0 samples the texture with op for colour
    // and alpha, or, without a texture, stage 0 is switched off. While an
    // effect hook is installed the hook gets the material with its texture.
    void apply(DWORD op) override;

    // A texture record of a binary model. Models load off the main thread,
    // so the texture is made from the record at the first apply: a
    // VariableSizeTexture (reduced and compressed by the texture settings)
    // when variableSize, else a Texture at the record's size.
    void setTextureRecord(std::unique_ptr<TextureRecord> record, bool variableSize);
    const TextureRecord* textureRecord() const override { return record_.get(); }
    // An owned texture made elsewhere, in place of any record.
    void setTexture(std::unique_ptr<Texture> texture);
    // The texture; null without one, and for a record until the first apply.
    const Texture* texture() const { return texture_.get(); }

private:
    std::unique_ptr<TextureRecord> record_;
    bool variableSize_ = false;
    std::unique_ptr<Texture> texture_;
};

}  // namespace QZCommonLib
