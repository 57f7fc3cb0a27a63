#pragma once
// `wobble-levels generate`: runs the level generator over a plan (or one slot
// described on the command line) on all cores and writes an assets folder: the
// documents, the catalogue, the overrides, and a summary for the designer.

#include <string>
#include <vector>

#include "level_generator.h"

namespace WobbleLevels {

struct GenerateOptions {
    std::string planFile;
    std::string outDir;
    std::string slots = "all";  // plan levels to (re)generate: all, N or A-B
    // One slot from the command line instead of a plan.
    std::string size;  // WxH
    int colours = 3;
    std::string mechanics;  // e.g. "candy,ice2x3,wood1x2,tie4,colour,rainbow"
    std::string target = "0.6-0.85";
    std::string layout = "rows";
    int level = 2;
    int count = 1;  // proposals for that slot, as levels level, level+1, ...
    GeneratorSettings settings;
    int jobs = 0;
};

// Returns the exit code: 0 when every slot was generated, 1 on bad input, 2 when
// some slot could not be brought into its band (the others are written).
int RunGenerate(const GenerateOptions& options);

}  // namespace WobbleLevels
