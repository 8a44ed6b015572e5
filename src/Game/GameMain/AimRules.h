#pragma once
// The rules of the set-up and aiming steps, kept apart so that each can be checked on its own.

// The display mode of the board button by game mode: the ranking, the mission window, the hole
// settings or the score card; -1 where the button opens nothing.
int GameMain_BoardDispMode(int gameMode);
// The display mode a board or menu gives back to the step it was opened from.
int GameMain_ReturnDispMode(int fromStep);
// The step after a hole's set-up: a replay goes straight to the aim set-up, a mission to its window,
// every other round to the pre-shot view.
int GameMain_StepAfterShotSetup(int playStyle, int gameMode);
// The radius a ball is dropped onto the course with (a four-some's team ball, a mission's start): the giant
// and the small ball items differ.
float GameMain_DropBallRadius(int ballItem);
// The centre message of the pre-shot display: on the green the putt for par, birdie, eagle or
// albatross (1, 4, 3, 2); in match play the standing (5 or 6); else 0.
int GameMain_PreShotMessage(bool onGreen, int strokes, int par, bool match, int standing);
// Grid A's spacing in metres by club kind and sub-kind, in the units the player reads.
float GameMain_GridSpacing(int clubKind, int subKind, int shotUnit, int puttUnit);
// How far the aim turns this frame for a stick deflection v (after the dead zone): v^3 degrees per
// frame tick between 0.1 and 0.3, nothing otherwise.
float GameMain_AimTurn(float v, int frameStep);
// The replay's input swings from frame 150; the computer once 150 ticks have passed and its plan is
// ready.
bool GameMain_ReplayInputOn(int stepFrame);
bool GameMain_ComInputReady(int subStep, bool planReady);
// A single-play stroke-play or tournament hole is recorded for replay; no other round is.
bool GameMain_RecordsReplay(int playStyle, int gameMode);
// The frames from the replay input's start to its commit: the longer of its gauge run and its turn,
// and 166 more.
int GameMain_ReplayLeadFrames(int gaugeSteps, int turnSteps);
// The club group of a club number: woods, irons, wedges, putter.
int GameMain_ClubGroup(int club);
// Off the tee, an iron or wedge (clubs 3-12) whose golfer's stance word is clear while its leg solver
// reports state 15 takes the address from motion 0 first.
bool GameMain_AddressFromFirstMotion(int stanceWord, int solverState, int club);
