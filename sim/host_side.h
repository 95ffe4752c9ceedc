// The simulated host's own headers are for the host and for what links it
// as a program or a test; a module reaches the host through host/ alone,
// and the drawing (drawing/) and its files (dxf/) know nothing of it.
#pragma once

#ifndef ZQ_LINKS_SIMULATED_HOST
#error "sim/ is the simulated host's inside: a module includes host/ only, drawing/ and dxf/ nothing of the host"
#endif
