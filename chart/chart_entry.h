#pragma once
// The chart as the battle menu's entry: it opens over the held pet screen,
// inside the pet screen's scope (a teardown of the pet screen closes it
// too), and its end gives the pet screen back.
namespace chart {

// Puts showChart into the battle menu's table and makes the pet screen the
// chart's host. launchApp runs it once per run.
void installChartEntry();

// The chart's end on the pet screen: isBusy cleared, the pet standing at its
// home spot, the care tick resumed, onBattleButtonTouch on the battle button
// again. The walk stays as the menu left it (halted): the pet does not walk
// until a care action, a battle's end or a menu's closer releases it.
void handBackPetScreen();

}  // namespace chart
