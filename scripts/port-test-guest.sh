# The checks that scripts/port-test.sh runs inside its qemu guest (busybox sh, as root), against the emulated
# ISA ports at $378 (parport0) and $D010 (parport1), each through the kernel's ppdev driver and by port I/O.
# Prints "ok ..." or "FAIL ..." per check; the exit code is the verdict.
failed=0
check() { # what, expected, got
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected '$2', got '$3'"
    failed=1
  fi
}
field() { # output of rzk-cli pins, its line's name: the value after the tab
  echo "$1" | awk -F '\t' -v name="$2" '$1 == name { print $2 }'
}
hex2() { printf '0x%02X' "$1"; }

# The connector as the port hardware wires it: pin, register, bit, whether the hardware inverts it.
OUTPUT_PINS='1 control 1 1
2 data 1 0
3 data 2 0
4 data 4 0
5 data 8 0
6 data 16 0
7 data 32 0
8 data 64 0
9 data 128 0
14 control 2 1
16 control 4 0
17 control 8 1'
all_pins() { # level: --set for every output pin
  echo "$OUTPUT_PINS" | while read -r pin reg bit inv; do printf -- '--set %s=%s ' "$pin" "$1"; done
}
# The registers with every output pin at one level: data, and the four control bits the pins drive.
DATA_LOW=0
CONTROL_LOW=11 # pins 1, 14 and 17 low: their bits set
DATA_HIGH=255
CONTROL_HIGH=4

listed=$(rzk-cli ports 2>/dev/null)
check "ports lists the kernel's ports with the ways to each" \
  "parport0 0x378 /dev/parport0 direct;parport1 0xD010 /dev/parport1 direct:0xD010;" \
  "$(echo "$listed" | awk -F '\t' '$1 ~ /^parport/ { printf "%s %s %s;", $1, $2, $4 }')"

# A port at another base than the three standard ones answers as the port at $378, through ppdev as by port I/O.
for port in /dev/parport0 direct /dev/parport1 direct:0xD010; do
  check "$port: ports lists the port at \$378 alone" '$378' \
    "$(rzk-cli ports --port $port 2>/dev/null | grep '^\$' | tr '\n' ' ' | sed 's/ $//')"

  # Each output pin set against a background of low pins and cleared against high ones, in one process each:
  # ppdev hands the control register back to the kernel's idle state at every claim.
  echo "$OUTPUT_PINS" | while read -r pin reg bit inv; do
    for level in 1 0; do
      if [ $level = 1 ]; then data=$DATA_LOW control=$CONTROL_LOW; else data=$DATA_HIGH control=$CONTROL_HIGH; fi
      background=$((1 - level))
      if [ $reg = data ]; then data=$((data ^ bit)); else control=$((control ^ bit)); fi
      out=$(rzk-cli pins --port $port $(all_pins $background) --set $pin=$level)
      check "$port: pin $pin = $level: data register" "$(hex2 $data)" "$(field "$out" data)"
      check "$port: pin $pin = $level: control bits 0-3" "$(hex2 $control)" \
        "$(hex2 $(($(field "$out" control) & 15)))"
      check "$port: pin $pin = $level reads back" "$pin=$level" "$(field "$out" levels | tr ' ' '\n' | grep "^$pin=")"
    done
  done

  # At rest (data low, control at the kernel's idle $0C) the emulated printer is online, not busy, has paper
  # and no error: status $D8, pins 10, 13 and 15 high, 11 (busy, inverted by the port) and 12 (paper out) low.
  # With the demo profile's levels (0: pressed while low) that is the X switch open, the Y and Z switches
  # closed, and the enable input high.
  rest=$(rzk-cli pins --port $port $(all_pins 0) --set 1=1 --set 14=1 --set 16=1)
  check "$port: status at rest" 0xD8 "$(field "$rest" status)"
  check "$port: input pins at rest" "10=1 11=0 12=0 13=1 15=1" \
    "$(field "$rest" levels | tr ' ' '\n' | grep -E '^1[0-35]=' | tr '\n' ' ' | sed 's/ $//')"

  # Counted jogs with the demo profile: X step on pin 2, X direction on pin 3 (high towards plus), Y on 4 and
  # 5. A step is one edge, so an odd count leaves the step pin at the other level. The closed Y and Z switches
  # refuse a move onto them and let the axis leave them.
  jog() { rzk-cli jog "$@" --port $port --profile /demo.ini >/dev/null 2>&1; }
  rzk-cli pins --port $port $(all_pins 0) >/dev/null
  jog X+ --steps 5
  check "$port: jog X+ 5 steps: done" 0 $?
  check "$port: jog X+ 5 steps: X step pin high, direction high" "2=1 3=1" \
    "$(field "$(rzk-cli pins --port $port)" levels | cut -d ' ' -f 2-3)"
  jog X- --steps 4
  check "$port: jog X- 4 steps: X step pin still high, direction low" "2=1 3=0" \
    "$(field "$(rzk-cli pins --port $port)" levels | cut -d ' ' -f 2-3)"
  for axis in Y Z; do
    jog $axis- --steps 3
    check "$port: jog $axis- onto the closed switch is refused" 1 $?
  done
  check "$port: the refused jogs left the Y and Z pins low" "4=0 5=0 6=0 7=0" \
    "$(field "$(rzk-cli pins --port $port)" levels | cut -d ' ' -f 4-7)"
  jog Y+ --steps 3
  check "$port: jog Y+ away from the closed switch: done" 0 $?
  check "$port: jog Y+ 3 steps: Y step pin high, direction high" "4=1 5=1" \
    "$(field "$(rzk-cli pins --port $port)" levels | cut -d ' ' -f 4-5)"
done

# Two ports, two sets of registers: what one is set to leaves the other as it was, whichever way it is reached.
rzk-cli pins --port direct:0xD010 $(all_pins 1) >/dev/null
rzk-cli pins --port direct:0x378 $(all_pins 0) --set 9=1 >/dev/null
check "the card's data register after the port at \$378 was set" 0xFF \
  "$(field "$(rzk-cli pins --port /dev/parport1)" data)"
check "the data register at \$378 after the card was set" 0x80 "$(field "$(rzk-cli pins --port direct)" data)"
check "direct:0x378 reaches only the port at \$378" '$378' \
  "$(rzk-cli ports --port direct:0x378 2>/dev/null | grep '^\$' | tr '\n' ' ' | sed 's/ $//')"

# Started as root and dropped to the operator (as sudo does, by --user here): the registers are still reached by
# port I/O through the grant taken before the drop, which the kernel would refuse to the operator afterwards.
out=$(rzk-cli --user nobody pins --port direct $(all_pins 0) --set 2=1 2>/tmp/drop.err)
check "dropped to nobody: direct still sets pin 2" 0x01 "$(field "$out" data)"
check "dropped to nobody: the log names the user" 1 "$(grep -c 'работает от пользователя nobody (uid 65534' /tmp/drop.err)"

# Without ppdev the kernel still drives the ports, and only port I/O reaches them.
rmmod ppdev
check "without ppdev: ports lists port I/O alone" "parport0 direct;parport1 direct:0xD010;" \
  "$(rzk-cli ports 2>/dev/null | awk -F '\t' '$1 ~ /^parport/ { printf "%s %s;", $1, $4 }')"
check "without ppdev: ports says that the device is missing" 2 \
  "$(rzk-cli ports 2>&1 >/dev/null | grep -c 'нет устройства /dev/parport[01]: драйвер ppdev не загружен')"
exit $failed
