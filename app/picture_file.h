// The file that --plot writes: made beside its place and moved there only
// once complete, so that no half-written picture ever stands under its name.
#pragma once

#include <string>

// True when a picture can be made at `path`: it does not name a folder, and
// a new file can be created beside it (one is made and removed again).
bool picture_can_be_created(const char* path);

// Writes `contents` into a new file beside `path`, then puts that file in
// the place of `path`. False when any step fails; the new file is then
// removed and whatever stood at `path` is left as it was.
bool write_picture(const char* path, const std::string& contents);
