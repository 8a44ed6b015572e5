#pragma once
// Stand-in for the round's hole and shot set-up step (6) until its part lands: of all the step does
// it only lets the loaded hole show, clearing the freeze-frame and display-hold flags that the
// hole's wait set (the step's last act). The round then stays in step 6.
void StandIn_StepShotSetup();
