#include "sound/DGCSound.h"

namespace sound {

DGCSoundLib::DGCSoundLib() = default;

void DGCSoundLib::LoadFromFile(const std::string& fileName) {
    fileName_.clear();
    sounds_ = core::readSoundLibraryFile(fileName);
    fileName_ = fileName;
}

DGCAudio::DGCAudio() = default;
DGCAudio::~DGCAudio() = default;

void DGCAudio::setSoundLibrary(DGCSoundLib& library) { built_ = static_cast<int>(library.sounds().size()); }

void DGCAudio::Play(int) {}
void DGCAudio::Replay(int) {}
void DGCAudio::Stop(int) {}

} // namespace sound
