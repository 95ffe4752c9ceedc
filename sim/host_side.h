// The simulated host's own headers are for the host and for what links it
// as a program or a test; a module reaches the host through host/ alone.
#pragma once

#ifndef ZQ_LINKS_SIMULATED_HOST
#error "sim/ is the simulated host's inside: a module includes host/ only"
#endif
