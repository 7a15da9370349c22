#!/usr/bin/env bash
# The stand-ins program against hostile clients: option values that overflow,
# idle and trickling connections, oversized requests, a flood of idle
# connections, and sign-in timing for unknown names. Loopback only; every loop
# is bounded in count and time.
#
#   standins-hardening.sh path/to/oryn-standins
set -u
bin="$1"
trap '' PIPE # writes to a connection the server closed fail instead of killing us
failed=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1: $2"; failed=1; }

# ---- option values that do not fit are refused ------------------------------
for args in "--token-lifetime 9223372036854775807" "--token-lifetime 0" "--token-lifetime -5" \
            "--port 65536" "--port 18446744073709551617" "--request-timeout 0" \
            "--request-timeout 99999999999999999999" "--max-connections 0" \
            "--media-gen-port 65536" "--media-gen-polls 0" "--media-gen-polls 99999999999999999999" \
            "--edit-llm-port 65536" "--edit-llm-health-status 99999999999999999999" "--edit-llm-health-status 0" \
            "--edit-llm-delay-ms -1" "--edit-llm-fault #bogus" "--edit-llm-fault #status:9999" \
            "--protected-ai-port 65536" "--protected-ai-delay-ms -1" "--protected-ai-delay-ms 99999999999999999999" \
            "--protected-ai-fault bogus"; do
  # shellcheck disable=SC2086
  out=$(timeout 10 "$bin" $args 2>&1 </dev/null)
  rc=$?
  if [[ $rc -eq 1 && $out == *"FAIL arguments"* ]]; then
    pass "refuses $args"
  else
    fail "refuses $args" "exit $rc: $out"
  fi
done

# ---- a server with short limits and few file descriptors -------------------
# Its request time limit (3 s) is short, but long beside the moments a loaded
# machine keeps it from running; every read below waits ten times as long, so
# only a server that never answers runs out of it.
log=$(mktemp)
(ulimit -n 256; exec "$bin" --port 0 --request-timeout 3 --max-connections 16 \
  --seed-user ann:ann@example.com:correct-horse-1 --media-gen-token hardening-token >"$log" 2>&1 </dev/null) &
pid=$!
cleanup() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"; }
trap cleanup EXIT
port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's|^account-backend http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$log")
  [[ -n $port ]] && break
  sleep 0.1
done
if [[ -z $port ]]; then
  fail "server starts" "$(cat "$log")"
  exit 1
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Prints the status code of one sign-in (000 when there was no answer).
signin() {
  local body="{\"usernameOrEmail\":\"$1\",\"password\":\"$2\"}" fd line=""
  exec {fd}<>"/dev/tcp/127.0.0.1/$port" || { echo 000; return; }
  printf 'POST /auth/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n%s' \
    "${#body}" "$body" >&"$fd" 2>/dev/null
  IFS= read -r -t 10 line <&"$fd"
  exec {fd}>&-
  line=${line#HTTP/1.1 }
  echo "${line:0:3}" | grep -E '^[0-9]{3}$' || echo 000
}

# The status line the server sends on connection `fd` within `seconds`, or "none".
status_on() {
  local line=""
  if IFS= read -r -t "$2" line <&"$1"; then
    line=${line#HTTP/1.1 }
    echo "${line:0:3}"
  else
    echo none
  fi
}

status=$(signin ann correct-horse-1)
[[ $status == 200 ]] && pass "sign-in works" || fail "sign-in works" "status $status"

# ---- an idle connection is closed after the request time limit --------------
exec {idle}<>"/dev/tcp/127.0.0.1/$port"
start=$(now_ms)
status=$(status_on "$idle" 30)
took=$(( $(now_ms) - start ))
exec {idle}>&-
[[ $status == 408 && $took -lt 20000 ]] && pass "idle connection closed" || fail "idle connection closed" "$status after ${took} ms"

# ---- a connection trickling its headers is closed all the same -------------
exec {slow}<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /auth/signin HTTP/1.1\r\n' >&"$slow" 2>/dev/null
for i in $(seq 1 25); do
  printf 'X-Slow-%d: a\r\n' "$i" >&"$slow" 2>/dev/null || break
  sleep 0.2
done
status=$(status_on "$slow" 30)
exec {slow}>&-
[[ $status == 408 ]] && pass "trickling connection closed" || fail "trickling connection closed" "$status"

# ---- oversized headers and bodies are refused at once ------------------------
exec {big}<>"/dev/tcp/127.0.0.1/$port"
pad=$(head -c 1000 /dev/zero | tr '\0' a)
{ printf 'POST /auth/signin HTTP/1.1\r\n'; for i in $(seq 1 100); do printf 'X-Pad-%d: %s\r\n' "$i" "$pad"; done; } >&"$big" 2>/dev/null
status=$(status_on "$big" 30)
exec {big}>&-
[[ $status == 431 ]] && pass "oversized header refused" || fail "oversized header refused" "$status"

exec {body}<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /auth/signin HTTP/1.1\r\nContent-Length: 9223372036854775807\r\n\r\n{' >&"$body" 2>/dev/null
status=$(status_on "$body" 30)
exec {body}>&-
[[ $status == 413 ]] && pass "oversized body refused" || fail "oversized body refused" "$status"

# ---- a flood of idle connections does not lock out a real sign-in ----------
flood=()
for _ in $(seq 1 400); do
  exec {f}<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null || break
  flood+=("$f")
done
status=$(signin ann correct-horse-1)
for f in "${flood[@]}"; do exec {f}>&-; done
[[ $status == 200 ]] && pass "sign-in during a flood of ${#flood[@]} idle connections" \
  || fail "sign-in during a flood of ${#flood[@]} idle connections" "status $status"

# ---- unknown names cost as much as known ones -------------------------------
# Judged on the server's own CPU time (all its threads, from the kernel), which a
# loaded machine leaves alone, with the two kinds of name taken in turn.
server_ticks() {
  local stat
  read -r stat <"/proc/$pid/stat" || { echo 0; return; }
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $(( ${12} + ${13} ))
}
known=0
unknown=0
for _ in 1 2 3 4 5 6; do
  before=$(server_ticks)
  signin ann wrong-password-1 >/dev/null
  middle=$(server_ticks)
  signin nobody_by_this_name wrong-password-1 >/dev/null
  after=$(server_ticks)
  known=$(( known + middle - before ))
  unknown=$(( unknown + after - middle ))
done
tick_ms=$(( 1000 / $(getconf CLK_TCK) ))
if (( known < 5 )); then
  echo "SKIP sign-in timing: six sign-ins take only $(( known * tick_ms )) ms of the server's CPU here"
elif (( unknown * 3 >= known )); then
  pass "unknown names cost as much as known ones ($(( unknown * tick_ms )) ms vs $(( known * tick_ms )) ms of CPU)"
else
  fail "unknown names cost as much as known ones" "$(( unknown * tick_ms )) ms vs $(( known * tick_ms )) ms of CPU"
fi

# ---- the media-generation service refuses what it should ---------------------
media=""
for _ in $(seq 1 100); do
  media=$(sed -n 's|^media-gen http://127\.0\.0\.1:\([0-9]*\)/media-gen.*|\1|p' "$log")
  [[ -n $media ]] && break
  sleep 0.1
done
if [[ -z $media ]]; then
  fail "media-gen starts" "$(cat "$log")"
else
  # Prints the status code of one POST to the media-generation service.
  media_post() {
    local path="$1" body="$2" auth="$3" fd line=""
    exec {fd}<>"/dev/tcp/127.0.0.1/$media" || { echo 000; return; }
    {
      printf 'POST /media-gen%s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n' "$path"
      [[ -n $auth ]] && printf 'Authorization: Bearer %s\r\n' "$auth"
      printf 'Content-Length: %d\r\n\r\n' "${#body}"
      printf '%s' "$body"
    } >&"$fd" 2>/dev/null
    IFS= read -r -t 20 line <&"$fd"
    exec {fd}>&-
    line=${line#HTTP/1.1 }
    echo "${line:0:3}" | grep -E '^[0-9]{3}$' || echo 000
  }
  sfx='{"category":"hit","durationSeconds":0.5,"intensity":0.5,"format":"wav"}'
  status=$(media_post /sfx/generate "$sfx" "")
  [[ $status == 401 ]] && pass "media-gen wants its token" || fail "media-gen wants its token" "status $status"
  status=$(media_post /sfx/generate "$sfx" wrong-token)
  [[ $status == 401 ]] && pass "media-gen refuses a wrong token" || fail "media-gen refuses a wrong token" "status $status"
  status=$(media_post /sfx/generate "$sfx" hardening-token)
  [[ $status == 201 || $status == 200 ]] && pass "media-gen takes a job" || fail "media-gen takes a job" "status $status"
  big=$(head -c 1200000 /dev/zero | tr '\0' a)
  status=$(media_post /sfx/generate "{\"category\":\"$big\",\"durationSeconds\":1,\"intensity\":0.5,\"format\":\"wav\"}" hardening-token)
  [[ $status == 413 ]] && pass "media-gen refuses a body over 1 MB" || fail "media-gen refuses a body over 1 MB" "status $status"
  long=$(head -c 5001 /dev/zero | tr '\0' a)
  status=$(media_post /voiceover/preview "{\"script\":\"$long\",\"voiceStyle\":\"v\"}" hardening-token)
  [[ $status == 400 ]] && pass "media-gen refuses a script over 5,000 characters" \
    || fail "media-gen refuses a script over 5,000 characters" "status $status"
  status=$(media_post /music/generate '{"mood":' hardening-token)
  [[ $status == 400 ]] && pass "media-gen refuses broken JSON" || fail "media-gen refuses broken JSON" "status $status"
  exec {idle}<>"/dev/tcp/127.0.0.1/$media"
  status=$(status_on "$idle" 30)
  exec {idle}>&-
  [[ $status == 408 ]] && pass "media-gen closes an idle connection" || fail "media-gen closes an idle connection" "$status"
fi

# ---- the edit-model service reads commands and refuses junk -----------------
edit=""
for _ in $(seq 1 100); do
  edit=$(sed -n 's|^edit-llm http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$log")
  [[ -n $edit ]] && break
  sleep 0.1
done
if [[ -z $edit ]]; then
  fail "edit-llm starts" "$(cat "$log")"
else
  # Prints the status line's code and, after a space, the body of one POST.
  edit_post() {
    local body="$1" fd line="" reply=""
    exec {fd}<>"/dev/tcp/127.0.0.1/$edit" || { echo 000; return; }
    printf 'POST /v1/chat/completions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n%s' \
      "${#body}" "$body" >&"$fd" 2>/dev/null
    reply=$(timeout 20 cat <&"$fd" 2>/dev/null | head -c 65536 | tr -d '\r')
    exec {fd}>&-
    line=${reply%%$'\n'*}
    line=${line#HTTP/1.1 }
    printf '%s %s\n' "${line:0:3}" "${reply##*$'\n'}"
  }
  reply=$(edit_post '{"model":"oryn-edit-llm","messages":[{"role":"user","content":"trim it to 45 seconds"}]}')
  [[ $reply == 200* && $reply == *trim_duration* ]] && pass "edit-llm reads a command" \
    || fail "edit-llm reads a command" "$reply"
  reply=$(edit_post '{"messages":')
  [[ $reply == 400* ]] && pass "edit-llm refuses broken JSON" || fail "edit-llm refuses broken JSON" "${reply:0:80}"
  big=$(head -c 4300000 /dev/zero | tr '\0' a)
  reply=$(edit_post "{\"messages\":[{\"role\":\"user\",\"content\":\"$big\"}]}")
  [[ $reply == 413* ]] && pass "edit-llm refuses a body over 4 MB" || fail "edit-llm refuses a body over 4 MB" "${reply:0:80}"
  exec {idle}<>"/dev/tcp/127.0.0.1/$edit"
  status=$(status_on "$idle" 30)
  exec {idle}>&-
  [[ $status == 408 ]] && pass "edit-llm closes an idle connection" || fail "edit-llm closes an idle connection" "$status"
fi

# ---- the protected-AI service follows jobs and refuses junk -----------------
protected=""
for _ in $(seq 1 100); do
  protected=$(sed -n 's|^protected-ai http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$log")
  [[ -n $protected ]] && break
  sleep 0.1
done
if [[ -z $protected ]]; then
  fail "protected-ai starts" "$(cat "$log")"
else
  # Prints the status line's code and, after a space, the last line of the reply.
  protected_call() {
    local method="$1" path="$2" body="$3" fd line="" reply=""
    exec {fd}<>"/dev/tcp/127.0.0.1/$protected" || { echo 000; return; }
    printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n%s' \
      "$method" "$path" "${#body}" "$body" >&"$fd" 2>/dev/null
    reply=$(timeout 20 cat <&"$fd" 2>/dev/null | head -c 65536 | tr -d '\r')
    exec {fd}>&-
    line=${reply%%$'\n'*}
    line=${line#HTTP/1.1 }
    printf '%s %s\n' "${line:0:3}" "${reply##*$'\n'}"
  }
  reply=$(protected_call POST /ai/local/analyze '{"capability":"silenceNoiseDetection","clips":[]}')
  [[ $reply == 200* && $reply == *removePauseSeconds* ]] && pass "protected-ai analyses" \
    || fail "protected-ai analyses" "${reply:0:120}"
  reply=$(protected_call POST /ai/local/analyze '{"capability":')
  [[ $reply == 400* ]] && pass "protected-ai refuses a broken analysis" || fail "protected-ai refuses a broken analysis" "${reply:0:80}"
  reply=$(protected_call POST /protected-ai/jobs '{"kind":"video_agent_full","goal":"cut it","clipCount":2}')
  job=$(echo "$reply" | sed -n 's|.*"jobId":"\([^"]*\)".*|\1|p')
  if [[ $reply == 201* && -n $job ]]; then
    pass "protected-ai takes a job"
    for _ in 1 2 3; do reply=$(protected_call GET "/protected-ai/jobs/$job" ''); done
    [[ $reply == 200* && $reply == *'"done"'* && $reply == *'"editCount":2'* ]] && pass "protected-ai finishes a job" \
      || fail "protected-ai finishes a job" "${reply:0:120}"
  else
    fail "protected-ai takes a job" "${reply:0:120}"
  fi
  reply=$(protected_call POST /protected-ai/jobs '{"kind":"video_agent_full","goal":')
  [[ $reply == 400* ]] && pass "protected-ai refuses a broken job" || fail "protected-ai refuses a broken job" "${reply:0:80}"
  reply=$(protected_call POST /protected-ai/jobs '{"kind":"video_agent_full","goal":"x","clipCount":-1}')
  [[ $reply == 400* ]] && pass "protected-ai refuses a negative clip count" \
    || fail "protected-ai refuses a negative clip count" "${reply:0:80}"
  reply=$(protected_call GET "/protected-ai/jobs/..%2F..%2Fetc%2Fpasswd" '')
  [[ $reply == 404* ]] && pass "protected-ai knows only its own jobs" || fail "protected-ai knows only its own jobs" "${reply:0:80}"
  big=$(head -c 4300000 /dev/zero | tr '\0' a)
  reply=$(protected_call POST /protected-ai/jobs "{\"kind\":\"video_agent_full\",\"goal\":\"$big\",\"clipCount\":1}")
  [[ $reply == 413* ]] && pass "protected-ai refuses a body over 4 MB" || fail "protected-ai refuses a body over 4 MB" "${reply:0:80}"
  exec {idle}<>"/dev/tcp/127.0.0.1/$protected"
  status=$(status_on "$idle" 30)
  exec {idle}>&-
  [[ $status == 408 ]] && pass "protected-ai closes an idle connection" || fail "protected-ai closes an idle connection" "$status"
fi

exit "$failed"
