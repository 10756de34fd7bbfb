// The folder of the tests' fixed files: transcripts worked out apart from
// the program, node files and tables.
#pragma once

#include <string>

// Its path, without a closing "/"; the build gives it as FIXTURE_DIR.
inline const std::string FIXTURES = FIXTURE_DIR;
