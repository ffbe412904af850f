// Model factories registered by file extension, and createObject3D, which
// builds a model by the extension of its path.
#pragma once

#include "commonlib/models/IObject3D.h"

#include <string>

namespace QZCommonLib {

class IObject3DFactory {
public:
    // Registers the factory for the extension (with its dot, any case); an
    // extension already registered keeps its first factory.
    explicit IObject3DFactory(std::string extension);
    virtual ~IObject3DFactory() = default;
    virtual IObject3D* create(const std::string& path) = 0;
    const std::string& extension() const { return extension_; }

private:
    std::string extension_;
};

// Binary models and model scripts: both make an Object3D, which tells the
// two apart by the name.
class GDTObjectFactory : public IObject3DFactory {
public:
    GDTObjectFactory() : IObject3DFactory(".GDT") {}
    IObject3D* create(const std::string& path) override;
};

class GDSObjectFactory : public IObject3DFactory {
public:
    GDSObjectFactory() : IObject3DFactory(".GDS") {}
    IObject3D* create(const std::string& path) override;
};

// The factory of the path's extension (from the last dot of the file name,
// letter case ignored) creates the model. An extension no factory claims
// throws std::runtime_error.
IObject3D* createObject3D(const std::string& path);

}  // namespace QZCommonLib
