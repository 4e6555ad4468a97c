#!/bin/sh
# Never answers: waits far longer than any time-out a test gives it.
exec sleep 30
