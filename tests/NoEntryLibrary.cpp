// A loadable library without the VST 2.4 entry, for the host's error path.
extern "C" __attribute__ ((visibility ("default"))) int brindleNotAPlugin() { return 0; }
