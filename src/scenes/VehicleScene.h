#pragma once

// The vehicle showroom: the jeeps, bought and chosen, with a camera gliding between them.
void BuildVehicleScene();
