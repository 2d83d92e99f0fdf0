/* Runs a command with its standard input taken from a file and reports, for
 * each run, its wall time, the time until its first output byte and its
 * peak resident memory (the ru_maxrss that GNU time's %M shows), so that the
 * benchmark needs no timing tool of its own.
 *
 *   measure [-r RUNS] [-p] INPUT COMMAND [ARG...]
 *
 * Output goes to /dev/null unless -p is given; then it goes through a pipe
 * read here, and the time of the first byte is the time to the first prompt.
 * One line per run: wall seconds, first-output seconds (or "-"), peak KiB. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void fail(const char *what) {
  perror(what);
  exit(2);
}

/* Starts the command with stdin from `input` and stdout on `out_fd`. */
static pid_t start(const char *input, int out_fd, int close_fd, char **command) {
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid > 0) return pid;
  const int in_fd = open(input, O_RDONLY);
  if (in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0) _exit(126);
  if (close_fd >= 0) close(close_fd);
  execvp(command[0], command);
  _exit(127);
}

static void run_once(const char *input, int piped, char **command) {
  int fds[2] = {-1, -1};
  if (piped) {
    if (pipe(fds) < 0) fail("pipe");
  } else {
    fds[1] = open("/dev/null", O_WRONLY);
    if (fds[1] < 0) fail("/dev/null");
  }
  const double started = now();
  const pid_t pid = start(input, fds[1], fds[0], command);
  close(fds[1]);
  double first = -1;
  if (piped) {
    char buffer[1 << 16];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
      if (first < 0) first = now() - started;
    close(fds[0]);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) fail("wait4");
  const double wall = now() - started;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "measure: %s failed (status %d)\n", command[0], status);
    exit(1);
  }
  if (first >= 0)
    printf("%.6f %.6f %ld\n", wall, first, usage.ru_maxrss);
  else
    printf("%.6f - %ld\n", wall, usage.ru_maxrss);
}

int main(int argc, char **argv) {
  int runs = 1, piped = 0, option;
  while ((option = getopt(argc, argv, "+r:p")) != -1) {
    if (option == 'r') runs = atoi(optarg);
    else if (option == 'p') piped = 1;
    else return 2;
  }
  if (argc - optind < 2 || runs < 1) {
    fprintf(stderr, "usage: measure [-r RUNS] [-p] INPUT COMMAND [ARG...]\n");
    return 2;
  }
  for (int i = 0; i < runs; ++i) {
    run_once(argv[optind], piped, argv + optind + 1);
    fflush(stdout);
  }
  return 0;
}
