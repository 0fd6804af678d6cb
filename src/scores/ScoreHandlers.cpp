// The high-score list, its name entry and its file.
#include "app/TeskraEarthunit.h"

void TForm1::LoadHighScores() {}
void TForm1::CheckHighScore() {}
void TForm1::HightextKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::ButtonHighClick() {}
void TForm1::ButtonokClick() {}
void TForm1::Timer3Timer() {}
