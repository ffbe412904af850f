// The depth-of-field setting of "Resource\ShaderEnvParams\dof.txt": F, the
// focus value that sets how fast the picture blurs away from the focus.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <string>

namespace QZCommonLib {

class CDofParameterManager : public ISingleton<CDofParameterManager>, public IAutoTermination {
public:
    static constexpr float kDefaultF = 1.5f;

    static CDofParameterManager* getInstance() { return lazyInstance(); }

    // Resets F to 1.5, then takes F from every line that contains "F=",
    // reading "F=<number>" from the start of the line; a later line wins. A
    // value that is not a positive number (F divides the blur scale) is
    // ignored, as is a file that does not open.
    void load(const std::string& path);

    float getF() const { return f_; }

private:
    friend class ISingleton<CDofParameterManager>;
    CDofParameterManager() = default;
    ~CDofParameterManager() override = default;

    float f_ = kDefaultF;
};

}  // namespace QZCommonLib
