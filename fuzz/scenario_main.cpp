// wobble-scenario's own main, built in under another name for the scenario target.
#define main WobbleScenarioMain
#include "../tools/wobble-scenario/main.cpp"
