#!/bin/sh
# Prints nothing on standard output, whatever it is asked.
printf 'ferrule: nothing to report\n' >&2
exit 3
