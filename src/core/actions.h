#pragma once

#include <string>
#include <vector>

// The console's action vocabulary. The three catalogue lists are filled once
// by prepare_actions() at start-up and only read afterwards.

extern const std::vector<std::string> VALID_ACTIONS;
extern const std::vector<std::string> VALID_ACTIONS_PLAYBACKS;

extern std::vector<std::string> BUTTON_ACTIONS;
extern std::vector<std::string> FADER_ACTIONS;
extern std::vector<std::string> ENCODER_ACTIONS;

// Appends to the three catalogue lists; it does not clear them first, so it
// must run exactly once per process.
void prepare_actions();

bool get_on_press_by_action(const std::string& action);
bool get_on_release_by_action(const std::string& action);
