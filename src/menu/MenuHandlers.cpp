// The picture menu and the slideshow.
#include "app/TeskraEarthunit.h"

void TForm1::NewClick() {}
void TForm1::ImageOnePlayerTomClick() {}
void TForm1::ImageplayercomputertomClick() {}
void TForm1::ImageplayerplayertomClick() {}
void TForm1::RaGrGameClick() {}
void TForm1::ImagecTomClick(int) {}
void TForm1::RaGrCardsClick() {}
void TForm1::RaGrLevelClick() {}
void TForm1::RaGrMusicClick() {}
void TForm1::TimerOmTimer() {}
