#!/bin/sh
# The boss pair: first.txt (Anna) makes the room and is its master with the
# boss; second.txt (Bea) starts once Anna's shot says so, so that Anna stays
# the master. Usage: run.sh FARM DATA-DIR SCRIPT-DIR
farm=$1
data=$2
dir=$3
"$farm" --headless --seed 1 --data-dir "$data/first" --script "$dir/first.txt" &
a=$!
i=0
while [ ! -f "$data/first/boss_master.png" ]; do
    i=$((i + 1))
    if [ $i -gt 1200 ] || ! kill -0 $a 2>/dev/null; then
        kill $a 2>/dev/null
        wait $a
        exit 1
    fi
    sleep 0.1
done
"$farm" --headless --seed 2 --data-dir "$data/second" --script "$dir/second.txt"
b=$?
wait $a
a=$?
[ $a -eq 0 ] && [ $b -eq 0 ]
