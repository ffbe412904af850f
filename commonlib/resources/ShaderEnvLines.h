// The lines of a render-parameter file ("Resource\ShaderEnvParams\..."), as
// its readers take them: through the pack streams, at most 2,047 characters
// each (a longer line goes on as the next one), a last line without a line
// end included, carriage returns dropped.
#pragma once

#include <string>
#include <vector>

namespace QZCommonLib {

// Empty when the file does not open.
std::vector<std::string> readShaderEnvLines(const std::string& path);

}  // namespace QZCommonLib
