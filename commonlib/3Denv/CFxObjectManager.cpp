/*
 * Reads an effect file through the pack streams and builds a D3DX effect from its bytes. Reading
 * reports failure by exception, which load() turns into an error box and false; a failed build
 * ends the same way. The name lookups answer null without an effect, so callers may fetch handles
 * without testing for one.
 */
#include "commonlib/3Denv/CFxObjectManager.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/resources/ArcStream.h"

#include <dxerr.h>

#include <stdexcept>
#include <vector>

namespace QZCommonLib {

const char* const effectFolder = "Resource/effect/fx/";

namespace {

const char* const source = ".\\3Denv\\FxObjectManager";

std::vector<char> readEffectFile(const std::string& path) {
    iweakstream in(path, std::ios::in | std::ios::binary);
    // The path is the exception's text, and so what the error box shows.
    if (!in) throw std::runtime_error(path);
    std::vector<char> bytes(in.size());
    if (!bytes.empty() && !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error(path);
    return bytes;
}

}  // namespace

CFxObjectManager::~CFxObjectManager() {
    if (effect_ != nullptr) effect_->Release();
}

bool CFxObjectManager::load(const std::string& name) {
    if (name.empty()) throw "strFileName is empty.";
    const std::string path = effectFolder + name;
    std::vector<char> bytes;
    try {
        bytes = readEffectFile(path);
    } catch (const std::runtime_error& e) {
        showSourceErrorBox(e.what(), source, 85);
        return false;
    }
    // The old effect goes only once the new file has been read, so a read failure leaves it
    // loaded. Handles taken from it must be looked up again after this.
    if (effect_ != nullptr) effect_->Release();
    effect_ = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = D3DXCreateEffect(AbstractDX9Wrapper::getDevice(), bytes.data(),
                                            static_cast<UINT>(bytes.size()), nullptr, nullptr, 0, nullptr, &effect_,
                                            &errors);
    // Put together before the result is tested because the error buffer has to be released on
    // success too; the text is shown only on failure.
    std::string message = std::string(DXGetErrorStringA(result)) + " " + path;
    if (errors != nullptr) {
        // The reader's or compiler's words, so that a broken file says what is wrong.
        message += "\n" + std::string(static_cast<const char*>(errors->GetBufferPointer()));
        errors->Release();
    }
    if (FAILED(result)) {
        effect_ = nullptr;
        showSourceErrorBox(message, source, 74);
        return false;
    }
    return true;
}

D3DXHANDLE CFxObjectManager::techniqueByName(const char* name) const {
    return effect_ != nullptr ? effect_->GetTechniqueByName(name) : nullptr;
}

D3DXHANDLE CFxObjectManager::parameterByName(const char* name) const {
    return effect_ != nullptr ? effect_->GetParameterByName(nullptr, name) : nullptr;
}

}  // namespace QZCommonLib
