#pragma once
// Registration of the plug-ins: whoever starts the model layer calls this before the HiG context's
// start-up, so that model images find their plug-ins.
void HiP_RegisterPlugins();
