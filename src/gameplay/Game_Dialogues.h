/*
 * A plain bundle of object and text references with no behaviour of its own: it has no References
 * method, so its owner must hand each field to the visitor itself.
 */
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The level flow's panels and texts.
struct Game_Dialogues {
    Ref<GameObject> LevelComplete;
    Ref<GameObject> FinalComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> GameExit;
    Ref<GameObject> Instruction_Panel;
    Ref<GameObject> Instruction_Panel_free_mode;
    Ref<GameObject> ScoreUploadDilod;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;
    Ref<GameObject> _Hud;
    Ref<GameObject> tutorial;
};
