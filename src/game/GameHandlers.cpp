// Start and the deal, revealing cards, resolving turns and the computer opponent.
#include "app/TeskraEarthunit.h"

void TForm1::OKClick() {}
void TForm1::TurnAllFaceDown() {}
void TForm1::DealCards() {}
void TForm1::ImageClick(int) {}
void TForm1::RevealSpot(int) {}
void TForm1::Timer1Timer() {}
void TForm1::TimerCompTimer() {}
