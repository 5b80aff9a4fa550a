// Bringing the title wave's phase back below one turn, as the float subtraction of 2 pi does it.
#pragma once

// The phase is brought back below this by subtraction: 2 pi as a float.
constexpr float kPhaseWrap = 6.2831855f;

// The result of subtracting kPhaseWrap from phase in float arithmetic for as long as it exceeds
// kPhaseWrap, bit for bit (a phase of exactly kPhaseWrap stays), at a cost that does not grow
// with the phase: each binade's run of equal rounded steps is taken at once.
float wrapWavePhase(float phase);
